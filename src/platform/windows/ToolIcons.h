#pragma once

#include <QIcon>

namespace tarvix {

// A tool-bar picture by key ("openprj", "start", "cut", ...): the desktop
// theme's icon when the theme has one, otherwise the program's own.
QIcon ToolIcon(const QString& key);

}  // namespace tarvix
