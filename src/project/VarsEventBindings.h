#pragma once

#include <QString>
#include <vector>

#include "project/clsEventSetting.h"

namespace tarvix {

class MessageLog;
class ScriptList;

using EventSettingList = std::vector<Ref<clsEventSetting>>;

// The project's Vars event bindings and the handler file that receives the
// generated dispatcher procedure. The project list is what the project file
// stores; the working list holds the clones the event window edits.
class VarsEventBindings {
 public:
  static const QString kNoHandlerFile;  // "(None)": the user chose none

  // Empty text (no handler file), kNoHandlerFile, or a script file name
  // exactly as column 1 of the script list shows it.
  QString ScriptFileName;

  EventSettingList& projectList() { return project_; }
  const EventSettingList& projectList() const { return project_; }
  EventSettingList& workingList() { return working_; }

  // The working list := clones of the project list.
  void CreateClone();
  // Installs the dispatcher built from the working list into the handler
  // file's instance and marks that script as the event script (unmarking
  // every other one). A handler file that is not in the list logs text 252
  // with a warning box; every failure returns false.
  bool AddDispatchFunction(ScriptList& scripts, MessageLog& log);
  // Both lists emptied; the handler file stays.
  void clearBindings();

  // The dispatcher procedure's text, lines joined by CR LF, no line break
  // after the last line.
  static QString DispatcherText(const EventSettingList& bindings);
  static constexpr const char16_t* kDispatcherName = u"Dispatcher__";

 private:
  EventSettingList project_;
  EventSettingList working_;
};

}  // namespace tarvix
