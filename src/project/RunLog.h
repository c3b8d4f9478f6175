#pragma once

#include <QString>

namespace tarvix::RunLog {

// The message-log lines about runs, each led by the time of the program's
// clock, so that the log tells when scripts started and stopped and who
// started them.

// The line for a change of a script's run state (-1 error, 0 idle, 1
// running, 2 paused); empty for changes that are not logged (pause and
// resume). error: the error as the script's output pane shows it.
QString stateChanged(const QString& script, int before, int after, const QString& error);
QString taskStarted(const QString& script, const QString& procedure);
QString macroStarted(int slot, const QString& script, const QString& procedure);
// The macro's script was running or paused, so the macro left it alone.
QString macroBusy(int slot, const QString& script);

}  // namespace tarvix::RunLog
