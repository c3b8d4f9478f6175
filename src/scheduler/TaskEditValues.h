#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "project/clsTaskSetting.h"

namespace tarvix {

// What the task editor's controls hold, and the rules between them: which
// controls are enabled, how the number boxes are checked, how a task record
// is made from the values (GetSettingData) and how a record fills them.
struct TaskEditValues {
  // The number boxes: every N days, repeat every N minutes, window duration.
  enum class NumberBox { EveryDate, EveryTime, Duration };
  struct Range {
    qint32 minimum;
    qint32 maximum;
  };

  QString fileName;
  QString startup = QStringLiteral("Main");
  qint32 type = clsTaskSetting::Once;
  QTime startTime;
  QDate startDate;
  bool endDateTicked = false;
  QDate endDate;
  QString everyDate = QStringLiteral("1");
  bool repeatTicked = false;
  QString everyTime = QStringLiteral("10");
  bool untilDuration = false;  // "Duration" chosen under Until, else "Time"
  QTime untilTime;
  QString duration = QStringLiteral("10");

  // Enabled controls, by the chosen type and the ticks.
  struct Enabling {
    bool startTimeAndDate = false;
    bool endDateBox = false;
    bool endDatePicker = false;
    bool everyDate = false;
    bool repeatBox = false;
    // The repeat controls: "Every", the minutes box, "Until" and its options.
    bool repeatControls = false;
    bool duration = false;
    bool untilTime = false;
  };
  Enabling enabling() const;

  // The values a box accepts. Intervals and durations are whole minutes and
  // may be longer than a day.
  static Range rangeOf(NumberBox box);
  // The box's number, or nothing when its text is not a whole number.
  static std::optional<qint32> numberIn(const QString& text);
  const QString& textOf(NumberBox box) const;

  // Why the box's text cannot be taken: not a number, or outside its range.
  enum class Check { Valid, NotANumber, OutOfRange };
  static Check check(NumberBox box, const QString& text);
  // The first enabled box whose text cannot be taken, if any.
  std::optional<NumberBox> firstInvalidBox() const;
  // The message shown for a number outside the box's range.
  static QString outOfRangeMessage(NumberBox box);

  // GetSettingData: the task these values describe, without next start and
  // window end. The enabled number boxes must hold valid numbers.
  clsTaskSetting GetSettingData() const;
  // The values that show a task for editing. The window's end comes back as
  // "Time" unless the window is longer than a day, which only a duration
  // can express.
  static TaskEditValues of(const clsTaskSetting& task);
};

}  // namespace tarvix
