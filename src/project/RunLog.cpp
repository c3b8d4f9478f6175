/*
 * Formats the timestamped log lines for script runs from localized text templates. Each line is
 * stamped with the program clock's local time.
 */
#include "project/RunLog.h"

#include "base/Clock.h"
#include "lang/modLocale.h"

namespace tarvix::RunLog {
namespace {

constexpr int kStartedText = 25000;
constexpr int kEndedText = 25001;
constexpr int kErrorText = 25002;
constexpr int kTaskText = 25003;
constexpr int kMacroText = 25004;
constexpr int kMacroBusyText = 25005;

// 24-hour time to the second, such as "14:05:09".
QString now() { return clock().now().toLocalTime().toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

QString stateChanged(const QString& script, int before, int after, const QString& error) {
  if (after == -1) return LFormat(kErrorText, now(), script, error);
  // A change from paused (2) to running is a resume and gives no line. A start from idle (0) or
  // from error (-1) is logged.
  if (after == 1 && before != 2) return LFormat(kStartedText, now(), script);
  // A change from error (-1) to idle gives no line; the error line was written when the error
  // state was entered.
  if (after == 0 && before != -1) return LFormat(kEndedText, now(), script);
  return {};
}

QString taskStarted(const QString& script, const QString& procedure) {
  return LFormat(kTaskText, now(), script, procedure);
}

QString macroStarted(int slot, const QString& script, const QString& procedure) {
  return LFormat(kMacroText, now(), slot, script, procedure);
}

QString macroBusy(int slot, const QString& script) { return LFormat(kMacroBusyText, now(), slot, script); }

}  // namespace tarvix::RunLog
