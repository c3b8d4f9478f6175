/*
 * Runs the File menu's items, chosen by index, against the project, the recent-projects list and
 * the data sheet. Each item returns true when it has finished, has been cancelled or has reported
 * its own failure, and false when it failed silently. A thrown exception also counts as false.
 * finish then shows one failure message named after the item and refreshes the project's start-up
 * state. Items that close the project first ask whether to stop any busy scripts, then ask the
 * save question, and only after both close the old project and open or create the new one.
 */
#include "project/FileMenu.h"

#include <QPointer>

#include "base/ProgramFolder.h"
#include "base/PromptService.h"
#include "datasheet/DataSheet.h"
#include "lang/modLocale.h"
#include "platform/FileDialog.h"
#include "project/MessageLog.h"
#include "project/OpenFailure.h"
#include "project/Project.h"
#include "project/RecentProjects.h"
#include "project/WaitCursor.h"

namespace tarvix {

namespace {

// Text numbers resolved through LStr and LFormat; a failure message is built by putting an
// operation name into kFailedText.
constexpr int kScriptFilterText = 206;
constexpr int kProjectFilterText = 207;
constexpr int kCsvFilterText = 209;
constexpr int kLogFilterText = 254;
constexpr int kStopScriptsQuestion = 25010;
constexpr int kFailedText = 124;
constexpr int kOpenWhileBusyText = 24100;
constexpr int kSaveFlags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly;

// The operation name of each item that can fail.
int operationText(int item) {
  // A result of 0 means the item has no operation name, and finish then stays silent (the log and
  // CSV items, for example). Every recent-project item shares one name: item 20 lies between
  // FirstRecent and LastRecent, so it gets 123.
  switch (item) {
    case FileMenu::NewProject: return 111;
    case FileMenu::OpenProject: return 114;
    case FileMenu::SaveProject: return 117;
    case FileMenu::SaveProjectAs: return 118;
    case FileMenu::NewScript: return 119;
    case FileMenu::OpenScript: return 120;
    case FileMenu::SaveScript: return 121;
    case FileMenu::SaveScriptAs: return 122;
    default: return item >= FileMenu::FirstRecent && item <= FileMenu::LastRecent ? 123 : 0;
  }
}

}  // namespace

FileMenu::FileMenu(Project& project, RecentProjects& recent) : project_(project), recent_(recent) {
  // The project's own save questions start where this menu's dialogs do.
  project_.dialogFolder = [recentList = QPointer<RecentProjects>(&recent)] {
    return recentList ? recentList->dialogFolder() : QString();
  };
}

bool FileMenu::needsRows(int item) {
  return item == SaveProject || item == SaveProjectAs || item == SaveScript || item == SaveScriptAs;
}

void FileMenu::run(int item) {
  // ok starts true, so items that report their own failures or only show dialogs never add a
  // second message.
  bool ok = true;
  try {
    switch (item) {
      case NewProject: ok = newProject(); break;
      case OpenProject: ok = openProject(); break;
      // These three report their own failure; a cancelled dialog ends without one.
      case SaveProject: project_.saveProjectCommand(); break;
      case SaveProjectAs: project_.saveProjectAsCommand(); break;
      case NewScript: ok = addScript({}); break;
      case OpenScript: {
        const QString path = askScriptPath(false);
        // An empty path means the dialog was cancelled, which counts as success.
        ok = path.isEmpty() || addScript(path);
        break;
      }
      case SaveScript: project_.saveCurrentScript(); break;
      case SaveScriptAs: ok = saveScriptAs(); break;
      case ExportLog: project_.log().exportWithDialog(LStr(kLogFilterText)); break;
      case ClearLog: project_.log().clearWithQuestion(); break;
      case ImportCsv: importCsv(); break;
      case ExportCsv: exportCsv(); break;
      default:
        // The item index becomes an entry index, so item 20 opens entry 2.
        if (item >= FirstRecent && item <= LastRecent) ok = openRecent(item - FirstRecent);
        break;
    }
  } catch (...) {
    // Any exception becomes the item's ordinary failure message, and finish still runs.
    ok = false;
  }
  finish(item, ok);
}

void FileMenu::openGiven(const QString& path) {
  // The Open item is off while scripts or the scheduler run; so is this.
  if (!project_.commandStates().idle) {
    project_.log().WriteMessage(LFormat(kOpenWhileBusyText, path));
    return;
  }
  bool ok = true;
  try {
    WaitCursor wait;
    // When the save question is cancelled, ok stays true and nothing is opened.
    ok = !project_.ConfirmSaveProject() || openPath(path);
  } catch (...) {
    ok = false;
  }
  finish(OpenProject, ok);
}

void FileMenu::finish(int item, bool ok) {
  if (!ok && operationText(item) != 0)
    prompts().messageBox(LFormat(kFailedText, LStr(operationText(item))), MsgBox::Exclamation, applicationTitle());
  // This runs after every item, whether it succeeded, failed or was cancelled.
  project_.SetStartupEnabled();
}

bool FileMenu::scriptsStoppedForClose() {
  const auto busy = [this] {
    // A script counts as busy while its scriptState is anything but 0.
    for (const auto& [number, script] : project_.scripts().instances())
      if (script->scriptState() != 0) return true;
    return false;
  };
  if (!busy()) return true;
  // No is the default button, so pressing Enter keeps the scripts running.
  const int style = int(MsgBox::YesNo) | MsgBox::Question | MsgBox::DefaultButton2;
  if (prompts().messageBox(LStr(kStopScriptsQuestion), style, applicationTitle()) != MsgBox::Yes) return false;
  // After the stop requests the list is checked again. A script that is still busy gives false,
  // and the caller then closes nothing and shows no message.
  for (const auto& [number, script] : project_.scripts().instances()) script->stopScript(1);
  return !busy();
}

bool FileMenu::newProject() {
  if (!scriptsStoppedForClose()) return true;
  if (!project_.ConfirmSaveProject()) return true;
  project_.log().WriteMessage(LStr(112));
  // A failed close is reported as a failure of New Project, and no new project is created.
  if (!project_.CloseProject()) return false;
  project_.log().WriteMessage(LStr(113));
  return project_.NewProject();
}

bool FileMenu::openProject() {
  if (!scriptsStoppedForClose()) return true;
  WaitCursor wait;
  if (!project_.ConfirmSaveProject()) return true;
  const QString path = askProjectPath(false);
  return path.isEmpty() || openPath(path);
}

bool FileMenu::openPath(const QString& path) {
  project_.log().WriteMessage(LStr(115));
  if (!project_.CloseProject()) return false;
  project_.log().WriteMessage(LStr(116));
  return openOrReport(path, OpenProject);
}

bool FileMenu::openOrReport(const QString& path, int item) {
  // This always returns true, because the detailed message shown here already names the file and
  // the reason, so finish must not add a second message.
  if (!project_.OpenProject(path))
    prompts().messageBox(LFormat(kFailedText, LStr(operationText(item))) + u'\n' + OpenFailureDetails(path),
                         MsgBox::Exclamation, applicationTitle());
  return true;
}

bool FileMenu::openRecent(int entry) {
  // An index past the list's end does nothing and shows no message.
  if (entry >= recent_.entries().size()) return true;
  const QString path = recent_.entries().at(entry);
  if (!scriptsStoppedForClose()) return true;
  if (!project_.ConfirmSaveProject()) return true;
  // The failure message for a failed close uses the operation name of the recent item.
  return project_.CloseProject() && openOrReport(path, FirstRecent + entry);
}

bool FileMenu::addScript(const QString& path) {
  // While the scheduler runs, adding is refused without a message.
  if (project_.schedulerRunning()) return true;
  return project_.AddIxoScript(path, {}, true, false, false, {});
}

bool FileMenu::saveScriptAs() {
  const QString path = askScriptPath(true);
  if (path.isEmpty()) return true;
  engine::IxoScript* script = project_.scripts().GetRowScript(-1);
  // A missing script, or a SaveFile call that returns false, is reported as failure. The project
  // is marked modified only after the save succeeds.
  if (!script || !script->call(u"SaveFile", CallKind::Method, {Variant(path), Variant(true)}).toBool()) return false;
  project_.setModified(true);
  return true;
}

void FileMenu::importCsv() {
  // The CSV dialogs start in the program folder, not in the recent list's folder that project and
  // script dialogs use.
  const QString path = ShowFileDialog(FileDialogMode::Open, LStr(kCsvFilterText), ProgramFolder());
  if (path.isEmpty()) return;
  WaitCursor wait;
  project_.dataSheet().LoadFile(path);
}

void FileMenu::exportCsv() {
  const QString path = ShowFileDialog(FileDialogMode::Save, LStr(kCsvFilterText), ProgramFolder(), kSaveFlags);
  if (path.isEmpty()) return;
  WaitCursor wait;
  project_.dataSheet().SaveFile(path);
}

QString FileMenu::askProjectPath(bool save) const { return askPath(save, kProjectFilterText); }

QString FileMenu::askScriptPath(bool save) const { return askPath(save, kScriptFilterText); }

// Save dialogs add the overwrite prompt and the read-only flag; open dialogs pass no flags.
QString FileMenu::askPath(bool save, int filterText) const {
  return ShowFileDialog(save ? FileDialogMode::Save : FileDialogMode::Open, LStr(filterText), recent_.dialogFolder(),
                        save ? kSaveFlags : 0);
}

}  // namespace tarvix
