/*
 * Finds and opens the user's guide for an interface language. GuidePath looks for the language's
 * file name in each folder from GuideFolders and falls back to the first folder. OpenUsersGuide
 * first checks that the file exists, then tries the PDF, then the HTML page beside it. Last, it
 * asks whether to open the folder that holds the guide. Every launch goes through the given
 * ViewerStart, or through clsShowGuide::ShellStart when that is empty.
 */
#include "mainwindow/UserGuide.h"

#include <QDir>
#include <QFileInfo>

#include "base/ProgramFolder.h"
#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "mainwindow/clsShowGuide.h"

namespace tarvix {
namespace {

constexpr int kJapanese = 1041;
constexpr int kGuideFailedText = 262;
constexpr int kGuideMissingText = 25020;
constexpr int kNoViewerText = 25021;
constexpr int kNormalWindow = 1;

}  // namespace

QString GuideFileName(int language) {
  return language == kJapanese ? QStringLiteral("IxoScript_UsersGuide_ja.pdf")
                               : QStringLiteral("IxoScript_UsersGuide_en.pdf");
}

QStringList GuideFolders(const QString& executableFolder) {
  // cleanPath resolves the "..", so "/opt/x/bin" gives "/opt/x/Doc/".
  const QString besideProgram = QDir::cleanPath(executableFolder + QStringLiteral("/../Doc")) + u'/';
  return {besideProgram, InstalledDataFolder(executableFolder) + QStringLiteral("Doc/")};
}

QString GuidePath(int language, const QString& executableFolder) {
  const QString name = GuideFileName(language);
  const QStringList folders = GuideFolders(executableFolder);
  for (const QString& folder : folders) {
    if (QFileInfo::exists(folder + name)) return folder + name;
  }
  // When neither folder holds the file, the first folder's path is returned, so the missing-guide
  // message names the folder beside the program.
  return folders.first() + name;
}

QString GuidePagePath(const QString& guidePath) {
  // The suffix is cut but its dot is kept: "a/Guide_en.pdf" loses "pdf" and gains "html". A path
  // with no suffix gets "html" appended directly.
  return guidePath.left(guidePath.size() - QFileInfo(guidePath).suffix().size()) + QStringLiteral("html");
}

bool OpenUsersGuide(int language, const QString& executableFolder, const ViewerStart& start) {
  const auto open = [&start](const QString& file) {
    // A returned handle of 0 counts as failure; any other value counts as opened.
    return (start ? start(QStringLiteral("open"), file, kNormalWindow)
                  : clsShowGuide().ShellStart(0, QStringLiteral("open"), file, kNormalWindow)) != 0;
  };
  const QString file = GuidePath(language, executableFolder);
  const QString shown = QDir::toNativeSeparators(file);
  // A missing guide ends with a warning that names the native path; no viewer is tried.
  if (!QFileInfo::exists(file)) {
    prompts().messageBox(LStr(kGuideFailedText) + u'\n' + LFormat(kGuideMissingText, shown), MsgBox::Exclamation,
                         applicationTitle());
    return false;
  }
  if (open(file)) return true;
  // No program takes PDF documents here: the same guide as a web page.
  const QString page = GuidePagePath(file);
  // The page is only tried when it exists; otherwise the code goes straight to the question.
  if (QFileInfo::exists(page) && open(page)) return true;
  const int style = int(MsgBox::YesNo) | MsgBox::Exclamation;
  // Yes opens the guide's folder with the same starter. That result is ignored and false is
  // returned.
  if (prompts().messageBox(LStr(kGuideFailedText) + u'\n' + LFormat(kNoViewerText, shown), style,
                           applicationTitle()) == MsgBox::Yes)
    open(QFileInfo(file).absolutePath());
  return false;
}

}  // namespace tarvix
