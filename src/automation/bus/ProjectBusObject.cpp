#include "automation/bus/ProjectBusObject.h"

#include <QFileInfo>

#include "automation/bus/BusNames.h"
#include "automation/bus/BusPrompts.h"
#include "dispatch/SafeArray.h"
#include "lang/modLocale.h"
#include "project/InstanceCommands.h"
#include "project/MessageLog.h"
#include "project/Project.h"

namespace tarvix::bus {

namespace {

constexpr int kClosingText = 115;
constexpr int kOpeningText = 116;
constexpr int kOpenFailedText = 204;
constexpr int kUnsavedChangesText = 24000;
constexpr int kNoFileText = 24001;

// Error 5 with what the program told its (absent) user, or the fallback.
[[noreturn]] void raiseFailure(const QString& fallback) {
  const QStringList shown = BusPrompts::recorded();
  raiseError(ErrorNumber::InvalidProcedureCall, shown.isEmpty() ? fallback : shown.join(QLatin1Char('\n')));
}

Variant row(ScriptList& list, int index) {
  engine::IxoScript* script = list.GetRowScript(index);
  bool system = false;
  try {
    system = script && instance::isSystem(*script);
  } catch (const AutomationError&) {
    // A mark that cannot be read shows as not set.
  }
  return makeArray({Variant(list.text(index, ScriptList::Number).toInt()), Variant(list.text(index, ScriptList::File)),
                    Variant(list.text(index, ScriptList::Startup)),
                    Variant(static_cast<std::int32_t>(script ? script->scriptState() : 0)), Variant(system),
                    Variant(list.flag(index, ScriptList::Checked)), Variant(list.flag(index, ScriptList::Locked)),
                    Variant(scriptPath(list.instanceNumber(index)))});
}

}  // namespace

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

frmMain& ProjectBusObject::window() const {
  if (!window_) raiseError(ErrorNumber::ObjectVariableNotSet);
  return *window_;
}

Variant ProjectBusObject::open(Call& call) {
  const QString path = QFileInfo(call.arg(0).toString()).absoluteFilePath();
  const bool discard = call.argOr(1, Variant(false)).toBool();
  Project& project = window().project();
  // A file that is not there does not cost the open project.
  if (!QFileInfo(path).isFile()) raiseError(ErrorNumber::FileNotFound, LStr(kOpenFailedText) + QLatin1Char('\n') + path);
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
  const QString path = call.has(0) ? QFileInfo(call.arg(0).toString()).absoluteFilePath() : project.SettingPath;
  if (path.isEmpty()) raiseError(ErrorNumber::InvalidProcedureCall, LStr(kNoFileText));
  // No one here can answer the question the window would ask.
  const QString warning = project.incompleteLoadWarning(path);
  if (!warning.isEmpty()) raiseError(ErrorNumber::InvalidProcedureCall, warning);
  if (!project.SaveProject(path)) raiseFailure(LFormat(124, path));
  return Variant(project.SettingPath);
}

Variant ProjectBusObject::scheduler(Call&) { return Variant(window().schedulerOn()); }

Variant ProjectBusObject::setScheduler(Call& call) {
  window().EnableScheduler(call.value().toBool());
  return {};
}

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
