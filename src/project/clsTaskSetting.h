#pragma once

#include <QString>

#include "engine/instance/IxoScript.h"

namespace tarvix {

// One scheduled task. Dates are automation date serials (days since
// 1899-12-30, the time of day as the fraction); kNeverDate marks a next start
// that will not come and a run window without end.
struct clsTaskSetting {
  static constexpr double kNeverDate = 2958465.99998842593;  // 9999/12/31 23:59:59

  enum Type : qint32 { Once = 0, AtSchedulerStart = 1, EveryNDays = 2, AtSchedulerStop = 3 };

  QString strFileName;  // the script as column 1 of the script list shows it
  QString strStartup;
  qint32 lType = Once;
  Ref<engine::IxoScript> objIxoScr;  // found on first use and kept
  bool bScheduleEnd = false;
  double dateScheduleStart = 0;
  double dateScheduleEnd = 0;
  double dateStartTime = 0;
  double dateEndTime = 0;
  bool bRepeat = false;
  qint32 lRepeatTime = 0;
  qint32 lEveryDate = 1;
  double dateNextTime = kNeverDate;
  double dateNextEndTime = kNeverDate;
  // The task list's tick: only ticked tasks are scheduled.
  bool bChecked = false;

  clsTaskSetting Clone() const { return *this; }
};

}  // namespace tarvix
