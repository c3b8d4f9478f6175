#pragma once

#include <QString>
#include <QStringList>

namespace tarvix {

// The command line of the application the desktop associates with a file:
// the file's MIME type (from its name and contents), the default application
// named for that type in the user's and the system's mimeapps.list files (or
// the first application that declares the type in mimeinfo.cache), and that
// application's Exec line from its .desktop file with the file put in.
// Empty when no application is associated.
QStringList associatedCommand(const QString& file);

// The application the desktop associates with plain text, given the file
// whatever its own type, else terminalEditorCommand. Empty when there is
// neither.
QStringList textEditorCommand(const QString& file);

// The user's own editor ($VISUAL, else $EDITOR) in a terminal window, for a
// file that no application is associated with. Empty when neither is set.
QStringList terminalEditorCommand(const QString& file);

// A .desktop file's Exec value turned into arguments: quoting and escapes
// undone, %f %F %u %U replaced by the file, %i %c %k and other field codes
// dropped, "%%" as "%". Empty for a value that cannot be read.
QStringList execArguments(const QString& exec, const QString& file);

}  // namespace tarvix
