#pragma once

// The user's guide: one PDF document per interface language in a "Doc"
// folder, opened with the desktop's viewer from the Help menu.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ShellRun.h"

namespace tarvix {

// "IxoScript_UsersGuide_ja.pdf" for 1041, "IxoScript_UsersGuide_en.pdf" for
// every other language.
QString GuideFileName(int language);

// The "Doc" folders that may hold the guides, in the order they are searched:
// beside the program folder (its parent's "Doc", as in a build tree or a
// portable copy), then in the installed data folder. Each ends with "/".
QStringList GuideFolders(const QString& executableFolder);

// The guide for `language` in the first folder that holds it; the path in
// the first folder when none does.
QString GuidePath(int language, const QString& executableFolder);

// Starts a viewer: (verb, file, show mode) to a process handle, 0 on failure.
using ViewerStart = std::function<ProcessHandle(const QString& verb, const QString& file, int show)>;

// The guide as a web page, built beside the PDF from the same source:
// ".../IxoScript_UsersGuide_en.html".
QString GuidePagePath(const QString& guidePath);

// Opens the guide for `language` with `start` (by default the shell's open
// service). A missing guide is reported with its path. When no viewer takes
// the PDF, the web page of the guide is opened instead; without one, the
// warning names the file and the reason and offers to open its folder. False
// when the guide was not opened. The viewer is neither waited for nor watched.
bool OpenUsersGuide(int language, const QString& executableFolder, const ViewerStart& start = {});

}  // namespace tarvix
