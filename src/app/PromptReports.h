#pragma once

#include <QString>

namespace tarvix {

class MessageLog;

// Where the program's lines go when nobody sits at the screen.

// A prompt answered without being shown: its line goes to the message log
// (when there is one yet) and to standard error, or, under the user service,
// to the journal.
void ReportUnattendedPrompt(MessageLog* log, const QString& line, int style);

// Under the user service every line the log writes also goes to the journal,
// with its priority and the script running at the time.
void ForwardLogToJournal(MessageLog& log);

}  // namespace tarvix
