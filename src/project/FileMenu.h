#pragma once

#include <QString>

namespace tarvix {

class Project;
class RecentProjects;

// The File menu's operations by item index. Each operation has a name (a
// text) that its failure message, text 124, is filled with. Properties (16)
// and Exit (24) open and close windows; the main window does them.
class FileMenu {
 public:
  enum Item : int {
    NewProject = 0,
    OpenProject = 1,
    SaveProject = 2,
    SaveProjectAs = 3,
    NewScript = 5,
    OpenScript = 6,
    SaveScript = 7,
    SaveScriptAs = 8,
    ExportLog = 10,
    ClearLog = 11,
    ImportCsv = 13,
    ExportCsv = 14,
    Properties = 16,
    FirstRecent = 18,
    LastRecent = 22,
    Exit = 24,
  };

  FileMenu(Project& project, RecentProjects& recent);

  void run(int item);
  // Opens the project at that path as the Open item does after its dialog:
  // the save question first, a failure reported the same way. While the Open
  // item is off (scripts or the scheduler run) the log tells why nothing
  // opened.
  void openGiven(const QString& path);
  // Items usable only while the script list has a row.
  static bool needsRows(int item);

 private:
  // Before the project is closed: while a script is not idle, asks once
  // whether to stop every script; true when none is busy any more.
  bool scriptsStoppedForClose();
  bool newProject();
  // Opens the project; a failure is reported here, naming the file and the
  // reason, under the operation of the menu item.
  bool openOrReport(const QString& path, int item);
  bool openProject();
  bool openPath(const QString& path);
  // The failure message of an item that did not succeed, then the start
  // procedure's state.
  void finish(int item, bool ok);
  bool openRecent(int entry);
  bool addScript(const QString& path);
  bool saveScriptAs();
  void importCsv();
  void exportCsv();
  QString askProjectPath(bool save) const;
  QString askScriptPath(bool save) const;
  QString askPath(bool save, int filterText) const;

  Project& project_;
  RecentProjects& recent_;
};

}  // namespace tarvix
