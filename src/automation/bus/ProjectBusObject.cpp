/*
 * Answers the Project members other programs call, reaching the main window through window(),
 * which raises once the window is gone. Open and Save run their checks before touching the
 * project, so a refusal leaves it as it was. Failures after that go through raiseFailure, whose
 * description is the message-box text recorded during the call, or the given fallback when none
 * was.
 */
#include "automation/bus/ProjectBusObject.h"

#include <QFileInfo>

#include "automation/bus/BusNames.h"
#include "automation/remote/RemoteProgram.h"
#include "automation/remote/RemotePrompts.h"
#include "automation/remote/RemoteScripts.h"
#include "dispatch/SafeArray.h"
#include "lang/modLocale.h"
#include "project/MessageLog.h"
#include "project/Project.h"

namespace tarvix::bus {

namespace {

// Text numbers looked up with LStr for the log lines and error descriptions below.
constexpr int kClosingText = 115;
constexpr int kOpeningText = 116;
constexpr int kOpenFailedText = 204;
constexpr int kUnsavedChangesText = 24000;
constexpr int kNoFileText = 24001;

using remote::raiseFailure;

// Builds one row's array in a fixed order that callers index by position; the row's info text is
// left out and the state is passed as a 32-bit integer.
Variant row(ScriptList& list, int index) {
  const remote::ScriptRow row = remote::scriptRow(list, index);
  return makeArray({Variant(row.number), Variant(row.file), Variant(row.startup), Variant(static_cast<std::int32_t>(row.state)),
                    Variant(row.system), Variant(row.checked), Variant(row.locked), Variant(scriptPath(row.instance))});
}

}  // namespace

// Built once on first use. The two numbers after Open and Save are their fewest and most
// arguments, so Open takes a path and an optional discard flag, and Save an optional path.
const MemberTable<ProjectBusObject>& ProjectBusObject::table() {
  static const auto t = MemberTable<ProjectBusObject>(u"Project")
                            .method(u"Open", &ProjectBusObject::open, 1, 2)
                            .method(u"Save", &ProjectBusObject::save, 0, 1)
                            .get(u"Scheduler", &ProjectBusObject::scheduler)
                            .let(u"Scheduler", &ProjectBusObject::setScheduler)
                            .get(u"Scripts", &ProjectBusObject::scripts)
                            .get(u"Path", &ProjectBusObject::path)
                            .get(u"Modified", &ProjectBusObject::modified)
                            .get(u"WindowVisible", &ProjectBusObject::windowVisible);
  return t;
}

// The QPointer turns null when the window is destroyed, so a late call raises an error instead of
// reaching a dead object.
frmMain& ProjectBusObject::window() const {
  if (!window_) raiseError(ErrorNumber::ObjectVariableNotSet);
  return *window_;
}

Variant ProjectBusObject::open(Call& call) {
  // A relative path is resolved against this process's current directory, not the caller's.
  const QString path = QFileInfo(call.arg(0).toString()).absoluteFilePath();
  const bool discard = call.argOr(1, Variant(false)).toBool();
  Project& project = window().project();
  // A file that is not there does not cost the open project.
  if (!QFileInfo(path).isFile()) raiseError(ErrorNumber::FileNotFound, LStr(kOpenFailedText) + QLatin1Char('\n') + path);
  // Only a modified project needs discard; an unmodified one is closed without asking.
  if (project.isModified() && !discard) raiseError(ErrorNumber::InvalidProcedureCall, LStr(kUnsavedChangesText));
  // The File menu's steps, logged as it logs them; calls that arrive
  // meanwhile wait for the new project.
  const Project::ChangeScope change(project);
  project.log().WriteMessage(LStr(kClosingText));
  if (!project.CloseProject()) raiseFailure(LStr(kOpenFailedText) + QLatin1Char('\n') + path);
  project.log().WriteMessage(LStr(kOpeningText));
  if (!window().OpenProject(path)) raiseFailure(LStr(kOpenFailedText) + QLatin1Char('\n') + path);
  window().SetStartupEnabled();
  return {};
}

Variant ProjectBusObject::save(Call& call) {
  Project& project = window().project();
  // Without an argument the project's current file is used; a project that has none is refused
  // below.
  const QString path = call.has(0) ? QFileInfo(call.arg(0).toString()).absoluteFilePath() : project.SettingPath;
  if (path.isEmpty()) raiseError(ErrorNumber::InvalidProcedureCall, LStr(kNoFileText));
  // No one here can answer the question the window would ask.
  const QString warning = project.incompleteLoadWarning(path);
  if (!warning.isEmpty()) raiseError(ErrorNumber::InvalidProcedureCall, warning);
  if (!project.SaveProject(path)) raiseFailure(LFormat(124, path));
  return Variant(project.SettingPath);
}

Variant ProjectBusObject::scheduler(Call&) { return Variant(remote::schedulerOn(window())); }

Variant ProjectBusObject::setScheduler(Call& call) {
  remote::setScheduler(window(), call.value().toBool());
  return {};
}

// One inner array per list row, in list order; an empty list gives an empty outer array.
Variant ProjectBusObject::scripts(Call&) {
  ScriptList& list = window().project().scripts();
  std::vector<Variant> rows;
  rows.reserve(static_cast<std::size_t>(list.count()));
  for (int index = 0; index < list.count(); ++index) rows.push_back(row(list, index));
  return makeArray(std::move(rows));
}

Variant ProjectBusObject::path(Call&) { return Variant(window().project().SettingPath); }

Variant ProjectBusObject::modified(Call&) { return Variant(window().project().isModified()); }

Variant ProjectBusObject::windowVisible(Call&) { return Variant(window().isVisible()); }

}  // namespace tarvix::bus
