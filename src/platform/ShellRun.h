#pragma once

#include <QString>

namespace tarvix {

// Identifies a started process (its process id); 0 means none.
using ProcessHandle = qint64;

// Opens a file with the application the desktop associates with it (see
// associatedCommand). The verbs "open" and "explore" (and an empty verb)
// open; "edit" opens the file in the text editor (textEditorCommand), so an
// executable file is edited, not run. A program (an executable file that
// starts with "#!" or is an ELF binary) is never started: its name comes
// from a project or a script, and nothing here asked the user. "open" falls
// back on xdg-open. The handle is the started application's own process, so
// waiting for it waits for the user to close the file. The show mode is the
// opened window's business on Linux and is not passed on. The started
// process outlives the program. 0 when the file does not exist or is a
// program, the verb is unknown or nothing could be started.
ProcessHandle ShellRun(const QString& verb, const QString& file, int show);

// Returns when the process has ended, letting the event loop run meanwhile so
// the windows stay responsive. Returns at once for 0 or an ended process.
void WaitForProcessEnd(ProcessHandle handle);

}  // namespace tarvix
