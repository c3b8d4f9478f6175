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
constexpr int kNormalWindow = 1;

}  // namespace

QString GuideFileName(int language) {
  return language == kJapanese ? QStringLiteral("IxoScript_UsersGuide_ja.pdf")
                               : QStringLiteral("IxoScript_UsersGuide_en.pdf");
}

QStringList GuideFolders(const QString& executableFolder) {
  const QString besideProgram = QDir::cleanPath(executableFolder + QStringLiteral("/../Doc")) + u'/';
  return {besideProgram, InstalledDataFolder(executableFolder) + QStringLiteral("Doc/")};
}

QString GuidePath(int language, const QString& executableFolder) {
  const QString name = GuideFileName(language);
  const QStringList folders = GuideFolders(executableFolder);
  for (const QString& folder : folders) {
    if (QFileInfo::exists(folder + name)) return folder + name;
  }
  return folders.first() + name;
}

bool OpenUsersGuide(int language, const QString& executableFolder, const ViewerStart& start) {
  const QString file = GuidePath(language, executableFolder);
  const ProcessHandle handle =
      start ? start(QStringLiteral("open"), file, kNormalWindow)
            : clsShowGuide().ShellStart(0, QStringLiteral("open"), file, kNormalWindow);
  if (handle != 0) return true;
  prompts().messageBox(LStr(kGuideFailedText), MsgBox::Exclamation, applicationTitle());
  return false;
}

}  // namespace tarvix
