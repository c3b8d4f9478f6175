/*
 * An automation object that owns one script: its source text and file, the objects the host hands
 * it, a compiled script::Script whose fiber the engine scheduler runs, and a ScriptWindow made on
 * demand. Automation members arrive through invoke and the member table and go to the same methods
 * the window's signals call, such as startScript, stopScript, save and setSourceText. The
 * run-control, file-opening and slice-end paths end in refreshWindow, which gives the window the
 * paused fiber, the state and the line, and tells the two observers about state changes.
 * reportError formats compile and run errors into a bounded output log that a newly made window
 * replays. A static list of live instances lets running() find the instance whose fiber is
 * executing.
 */
#include "engine/instance/IxoScript.h"

#include <QFileInfo>
#include <utility>

#include "base/PromptService.h"
#include "dispatch/SafeArray.h"
#include "engine/context/EngineContext.h"
#include "engine/instance/EngineScheduler.h"
#include "engine/instance/ScriptFileText.h"
#include "engine/instance/ScriptWindow.h"
#include "engine/language/Scheduler.h"
#include "engine/language/Script.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsObject.h"
#include "engine/texts/EngineTexts.h"

namespace tarvix::engine {

namespace {

// The priority class used until SetupInstance gives one.
constexpr int kNormalPriorityClass = 32;
// The output log keeps the latest 2000 lines; older lines are dropped from the front.
constexpr int kOutputLimit = 2000;
const QString kSourceModule = QStringLiteral("Script");
const QString kGeneratedModule = QStringLiteral("Module text");

// A function-local static. Each constructor adds its instance and the destructor erases it, so
// running() scans only instances that still exist.
std::vector<IxoScript*>& liveInstances() {
  static std::vector<IxoScript*> instances;
  return instances;
}

}  // namespace

// A new instance saves with the line ending of a default ScriptFileText.
IxoScript::IxoScript() : lineEnd_(ScriptFileText().lineEnd), weight_(priorityWeight(kNormalPriorityClass)) {
  liveInstances().push_back(this);
}

// Returns null when no script statement is executing, or when the current fiber belongs to no live
// instance.
IxoScript* IxoScript::running() {
  const script::Execution* now = script::Execution::current();
  if (!now) return nullptr;
  for (IxoScript* instance : liveInstances()) {
    if (instance->script_ && &instance->script_->fiber() == now) return instance;
  }
  return nullptr;
}

IxoScript::~IxoScript() {
  // Leaves the registry first, so running() cannot return an instance that is being destroyed.
  std::erase(liveInstances(), this);
  window_.reset();  // its signals reach this instance
  if (scheduled_) {
    // A fiber still held by the scheduler is aborted and removed before script_ frees it.
    script_->fiber().abort();
    engineScheduler().remove(&script_->fiber());
  }
}

// Built on the first call and shared by all instances.
const MemberTable<IxoScript>& IxoScript::table() {
  static const auto t = MemberTable<IxoScript>(u"IxoScript")
                            .method(u"SetupInstance", &IxoScript::setupInstance, 1, 1)
                            .method(u"Hide", &IxoScript::hide, 0, 1)
                            .method(u"Show", &IxoScript::show, 0, 1)
                            .get(u"EditLocked", &IxoScript::editLockedGet)
                            .let(u"EditLocked", &IxoScript::editLockedLet)
                            .method(u"SetItemEnabled", &IxoScript::setItemEnabled, 2, 2)
                            .method(u"OpenFile", &IxoScript::openFileMember, 1, 2)
                            .method(u"SaveFile", &IxoScript::saveFileMember, 1, 2)
                            .get(u"FileName", &IxoScript::fileNameGet)
                            .get(u"FileNameChanged", &IxoScript::fileNameChangedGet)
                            .let(u"FileNameChanged", &IxoScript::fileNameChangedLet)
                            .method(u"StartScript", &IxoScript::startScriptMember, 1, 2)
                            .method(u"StopScript", &IxoScript::stopScriptMember, 1, 2)
                            .method(u"AddObject", &IxoScript::addObjectMember, 2, 2)
                            .method(u"RemoveObject", &IxoScript::removeObjectMember, 1, 1)
                            .get(u"ScriptState", &IxoScript::scriptStateGet)
                            .get(u"SourceText", &IxoScript::sourceTextGet)
                            .let(u"SourceText", &IxoScript::sourceTextLet)
                            .get(u"StartupProcedure", &IxoScript::startupGet)
                            .let(u"StartupProcedure", &IxoScript::startupLet)
                            .get(u"ScriptRole", &IxoScript::roleGet)
                            .let(u"ScriptRole", &IxoScript::roleLet)
                            .method(u"Execute", &IxoScript::execute, 1, 2)
                            .method(u"SetBreakpoint", &IxoScript::setBreakpointMember, 1, 3)
                            .method(u"ClearBreakpoint", &IxoScript::clearBreakpointMember, 1, 1)
                            .get(u"Breakpoints", &IxoScript::breakpointsGet)
                            .get(u"CallStack", &IxoScript::callStackGet)
                            .method(u"Variables", &IxoScript::variablesMember, 0, 1);
  return t;
}

Variant IxoScript::invoke(int id, CallKind kind, std::span<Variant> args) {
  // Once detached, every member call raises InvalidProcedureCall with this message.
  if (detached_)
    raiseError(ErrorNumber::InvalidProcedureCall,
               QStringLiteral("The script instance was released by its host (its project was closed)"));
  return DispatchClass::invoke(id, kind, args);
}

void IxoScript::detach() {
  // Calling it twice does nothing more. The observers are cleared before stopScript, so its
  // refreshWindow reports nothing to the host.
  if (detached_) return;
  // The host lets the instance go, often while it is being torn down itself:
  // it hears nothing more of it.
  runObserver_ = nullptr;
  stateObserver_ = nullptr;
  stopScript(1);
  // A fiber inside a call ends at its next statement; the rest waits for the
  // instance's end.
  if (script_ && !script_->fiber().isBusy()) {
    if (scheduled_) engineScheduler().remove(&script_->fiber());
    scheduled_ = false;
    script_->removeObjects();
  }
  // The host's objects are dropped in every case, but the script's own references are removed
  // above only when its fiber is not busy.
  objects_.clear();
  if (window_) window_->hide();
  detached_ = true;
}

// ---- files ---------------------------------------------------------------

bool IxoScript::openFile(const QString& path) {
  // A file that cannot be read leaves the instance unchanged and returns false. A readable one
  // first stops the running script.
  const auto file = ScriptFileText::read(path);
  if (!file) return false;
  stopScript(1);
  source_ = file->text;
  lineEnd_ = file->lineEnd;
  byteOrderMark_ = file->byteOrderMark;
  inexactOriginal_ = file->inexactOriginal;
  textEdited_ = false;
  filePath_ = QFileInfo(path).absoluteFilePath();
  compileFailed_ = false;
  if (window_) {
    window_->setSourceText(source_);
    window_->setFilePath(filePath_);
  }
  // Opening a .vbe file locks editing; other extensions leave the lock as it was.
  if (QFileInfo(path).suffix().compare(u"vbe", Qt::CaseInsensitive) == 0) setEditLocked(true);
  refreshWindow();
  return true;
}

bool IxoScript::wouldAlterFile(const QString& path) const {
  // True only when the text has been edited, inexactOriginal_ holds bytes, and the path resolves
  // to the instance's own file.
  return textEdited_ && !inexactOriginal_.isEmpty() && QFileInfo(path).absoluteFilePath() == filePath_;
}

bool IxoScript::saveFile(const QString& path) {
  if (wouldAlterFile(path)) return false;
  const QString target = QFileInfo(path).absoluteFilePath();
  // An unedited script saved over its own existing file writes nothing, yet still returns true.
  const bool unchanged = !textEdited_ && target == filePath_ && QFileInfo(target).isFile();
  if (!unchanged) {
    // An unedited script keeps its file's bytes wherever it is saved.
    const bool written = !textEdited_ && !inexactOriginal_.isEmpty()
                             ? ScriptFileText::writeBytes(target, inexactOriginal_)
                             : ScriptFileText{source_, lineEnd_, byteOrderMark_, true, {}}.write(target);
    if (!written) return false;
  }
  // Once edited text has been written, the held bytes no longer match source_, so they are
  // dropped. wouldAlterFile needs them non-empty, so later saves to the same file are no longer
  // refused.
  if (textEdited_) inexactOriginal_.clear();
  textEdited_ = false;
  filePath_ = target;
  if (window_) window_->setFilePath(filePath_);
  return true;
}

// A cancelled dialog (empty path) returns false with no message.
bool IxoScript::saveAs() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Save;
  request.title = engineTexts().saveAsTitle;
  request.filter = engineTexts().scriptFilter;
  request.initialFolder = filePath_.isEmpty() ? QString() : QFileInfo(filePath_).absolutePath();
  const QString path = prompts().fileDialog(request);
  if (path.isEmpty()) return false;
  if (!saveFile(path)) {
    prompts().messageBox(engineTexts().saveAsFailed.arg(path), MsgBox::Exclamation,
                         applicationTitle());
    return false;
  }
  fileNameChanged_ = true;
  return true;
}

void IxoScript::save() {
  // A script without a file goes to Save As. A failed save says whether it was refused by
  // wouldAlterFile or failed to write.
  if (filePath_.isEmpty()) {
    saveAs();
  } else if (!saveFile(filePath_)) {
    const QString& text = wouldAlterFile(filePath_) ? engineTexts().saveRefused : engineTexts().saveFailed;
    prompts().messageBox(text.arg(filePath_), MsgBox::Exclamation, applicationTitle());
  }
}

// ---- run control ---------------------------------------------------------

Ref<VarsObject> IxoScript::varsForContext() {
  std::shared_ptr<VarsStore> store;
  // An EngineContext added under the name "Ixo" (any case) supplies the store, and the last such
  // entry wins; without one the process-wide store is used.
  for (const auto& [name, object] : std::as_const(objects_))
    if (auto* context = dynamic_cast<EngineContext*>(object.get()); context && name.compare(u"Ixo", Qt::CaseInsensitive) == 0)
      store = context->store();
  if (!store) store = processVarsStore();
  // The VarsObject is remade only when the store changes, so repeated starts keep the same one.
  if (!vars_ || &vars_->store() != store.get()) vars_ = Ref<VarsObject>(new VarsObject(store));
  return vars_;
}

bool IxoScript::compileAndStart() {
  // The fiber leaves the scheduler before the script is recompiled.
  if (scheduled_) {
    engineScheduler().remove(&script_->fiber());
    scheduled_ = false;
  }
  started_ = false;
  // The Script is made once and reused. Its modules and objects are cleared and added again on
  // each start, so edited source, module text and objects take effect.
  if (!script_) {
    script_ = std::make_unique<script::Script>();
    script_->setOutput([this](const QString& line) { print(line); });
  }
  script_->clearModules();
  script_->addModule(kSourceModule, source_);
  if (!moduleText_.isEmpty()) script_->addModule(kGeneratedModule, moduleText_);
  script_->removeObjects();
  script_->addObject(QStringLiteral("Vars"), varsForContext().get());
  for (const auto& [name, object] : std::as_const(objects_)) script_->addObject(name, object.get());
  compileFailed_ = !script_->compile();
  if (compileFailed_) {
    reportError(script_->compileError());
    return false;
  }
  // Debug settings are applied only after a successful compile.
  applyDebugSettings();
  return true;
}

// The first pass runs the top-level code and the start procedure; the passes
// of a cycle run only the start procedure (or the top level when there is
// none).
void IxoScript::startPass(bool first) {
  script::Execution& fiber = script_->fiber();
  // A first pass calls start(startup_). A later pass with no start procedure calls start with the
  // empty name again. A later pass with a name calls startProcedure(startup_). A pass that fails
  // to start also ends cycling.
  const bool ok = first || startup_.isEmpty() ? fiber.start(startup_) : fiber.startProcedure(startup_);
  started_ = true;
  if (!ok) {
    cycling_ = false;
    reportError(fiber.error());
  }
}

void IxoScript::startScript(int mode) {
  // Modes outside 1 to 3 raise InvalidProcedureCall. The case values are scriptState codes.
  if (mode < 1 || mode > 3) raiseError(ErrorNumber::InvalidProcedureCall);
  switch (scriptState()) {
    case 1:
      // Running: mode 3 pauses, and modes 1 and 2 change nothing, so cycling is not switched on.
      if (mode == 3) script_->fiber().pause();
      break;
    case 2:
      if (mode == 3) {
        script_->fiber().stepOver();
      } else {
        // Paused: mode 2 turns cycling on, but mode 1 does not turn it off.
        cycling_ = cycling_ || mode == 2;
        script_->fiber().resume();
      }
      engineScheduler().wake();
      break;
    default:
      // Not started, finished or failed: compile, start the first pass, and with mode 3 stop after
      // its first statement. A failed compile leaves the fiber out of the scheduler.
      if (!compileAndStart()) break;
      cycling_ = mode == 2;
      startPass(true);
      if (mode == 3) script_->fiber().stepOver();
      // The scheduler calls onSliceEnded each time the fiber's slice ends.
      engineScheduler().add(&script_->fiber(), weight_, [this](script::FiberState state) { onSliceEnded(state); });
      scheduled_ = true;
      break;
  }
  refreshWindow();
}

void IxoScript::stopScript(int mode) {
  // Mode 1 aborts and clears cycling and any compile failure. Mode 2 pauses. Mode 3 only ends
  // cycling, so the current pass runs to its end.
  if (mode < 1 || mode > 3) raiseError(ErrorNumber::InvalidProcedureCall);
  switch (mode) {
    case 1:
      cycling_ = false;
      compileFailed_ = false;
      // started_ guards the fiber calls, since script_ exists only after the first
      // compileAndStart.
      if (started_) script_->fiber().abort();
      break;
    case 2:
      if (started_) script_->fiber().pause();
      break;
    case 3:
      cycling_ = false;
      break;
  }
  refreshWindow();
}

void IxoScript::onSliceEnded(script::FiberState state) {
  // A finished pass while cycling starts the next pass at once and wakes the scheduler.
  if (state == script::FiberState::Finished && cycling_) {
    startPass(false);
    engineScheduler().wake();
  } else if (state == script::FiberState::Error) {
    cycling_ = false;
    reportError(script_->fiber().error());
  } else if (state == script::FiberState::Paused && script_->fiber().pausedOnError()) {
    reportError(script_->fiber().error());
  }
  refreshWindow();
}

// -1 is a compile or run error, 0 not started, idle or finished, 1 running, delayed, or finished
// while cycling, and 2 paused.
int IxoScript::scriptState() const {
  if (compileFailed_) return -1;
  if (!started_) return 0;
  switch (script_->fiber().state()) {
    case script::FiberState::Running:
    case script::FiberState::Delayed: return 1;
    case script::FiberState::Paused: return 2;
    case script::FiberState::Error: return -1;
    case script::FiberState::Finished: return cycling_ ? 1 : 0;
    case script::FiberState::Idle: return 0;
  }
  return 0;
}

int IxoScript::currentLine() const {
  // After a failed compile this is the compile error's line; in state 0 it is 0.
  if (compileFailed_) return script_->compileError().line;
  return scriptState() == 0 ? 0 : script_->fiber().currentLine();
}

void IxoScript::reportError(const script::ScriptError& error) {
  const QString where = error.module == 1 ? engineTexts().moduleErrorLine.arg(error.line)
                                          : engineTexts().errorLine.arg(error.line);
  // Gives text such as "<where>: error 13: <description>", kept in lastError_ and logged as an
  // error line.
  lastError_ = QStringLiteral("%1: error %2: %3").arg(where).arg(error.number).arg(error.description);
  appendOutput(lastError_, true);
}

void IxoScript::print(const QString& line) { appendOutput(line, false); }

void IxoScript::appendOutput(const QString& line, bool error) {
  output_.append({line, error});
  // The log grows to 2000 entries; the 2001st append removes the oldest.
  if (output_.size() > kOutputLimit) output_.removeFirst();
  if (!window_) return;
  if (error)
    window_->appendError(line);
  else
    window_->appendOutput(line);
}

QStringList IxoScript::output() const {
  QStringList lines;
  lines.reserve(output_.size());
  for (const OutputLine& line : output_) lines.append(line.text);
  return lines;
}

void IxoScript::refreshWindow() {
  if (window_) {
    window_->setPausedFiber(pausedFiber());
    window_->setRunState(scriptState(), currentLine());
  }
  // Each observer keeps its own last reported state and is called only on a change. runObserver_
  // gets the old and the new state, stateObserver_ only the new one.
  if (runObserver_ && scriptState() != runReportedState_) {
    const int before = std::exchange(runReportedState_, scriptState());
    runObserver_(before, runReportedState_);
  }
  if (!stateObserver_) return;
  const int state = scriptState();
  if (state == reportedState_) return;
  reportedState_ = state;
  stateObserver_(state);
}

void IxoScript::refreshStartupBox() {
  // The startup box is enabled only while the host allows it and LockStartup is not in force.
  if (window_) window_->setItemEnabled(QStringLiteral("tlbar.startup"), startupItemEnabled_ && !startupLocked_);
}

// ---- window --------------------------------------------------------------

ScriptWindow& IxoScript::window() {
  if (!window_) makeWindow();
  return *window_;
}

// The new window starts from what the instance holds; its edits and commands
// come back to the instance.
void IxoScript::makeWindow() {
  // The connections below use the window as context, so they end when the window is destroyed; the
  // destructor resets window_ before anything else is freed.
  window_ = std::make_unique<ScriptWindow>();
  ScriptWindow* w = window_.get();
  w->setSourceText(source_);
  w->setFilePath(filePath_);
  w->setEditLocked(editLocked_);
  w->setStartupProcedure(startup_);
  // Replays the item states and the whole output log into the new window.
  for (auto it = itemsEnabled_.cbegin(); it != itemsEnabled_.cend(); ++it) w->setItemEnabled(it.key(), it.value());
  for (const OutputLine& line : std::as_const(output_)) {
    if (line.error)
      w->appendError(line.text);
    else
      w->appendOutput(line.text);
  }
  w->setBreakpoints(breakpoints_);
  w->setPauseOnError(pauseOnError_);
  refreshStartupBox();
  refreshWindow();
  QObject::connect(w, &ScriptWindow::stepIntoRequested, w, [this] { stepInto(); });
  QObject::connect(w, &ScriptWindow::stepOutRequested, w, [this] { stepOut(); });
  QObject::connect(w, &ScriptWindow::runToCursorRequested, w, [this](int line) { runToLine(line); });
  QObject::connect(w, &ScriptWindow::breakpointToggled, w, [this](int line) { toggleBreakpoint(line); });
  QObject::connect(w, &ScriptWindow::breakpointEdited, w,
                   [this](int line, const script::Breakpoint& point) { setBreakpoint(line, point); });
  QObject::connect(w, &ScriptWindow::pauseOnErrorToggled, w, [this](bool on) { setPauseOnError(on); });
  QObject::connect(w, &ScriptWindow::startRequested, w, [this](int mode) { startScript(mode); });
  QObject::connect(w, &ScriptWindow::stopRequested, w, [this](int mode) { stopScript(mode); });
  QObject::connect(w, &ScriptWindow::saveRequested, w, [this] { save(); });
  QObject::connect(w, &ScriptWindow::saveAsRequested, w, [this] { saveAs(); });
  QObject::connect(w, &ScriptWindow::startupProcedureEdited, w, [this](const QString& name) { startup_ = name; });
  QObject::connect(w, &ScriptWindow::sourceEdited, w, [this] {
    // The window's text becomes source_ and counts as an edit, which save and wouldAlterFile then
    // take into account.
    source_ = window_->sourceText();
    textEdited_ = true;
  });
}

// ---- settings ------------------------------------------------------------

void IxoScript::addObject(const QString& name, DispatchObject* object) {
  // Names compare without regard to case. An existing name gets the new object in its old
  // position. The script sees the change at the next compileAndStart.
  for (auto& entry : objects_) {
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
      entry.second = ObjectRef(object);
      return;
    }
  }
  objects_.append({name, ObjectRef(object)});
}

void IxoScript::removeObject(const QString& name) {
  objects_.removeIf([&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

void IxoScript::setSourceText(const QString& text) {
  // CRLF becomes LF before the comparison, so the same text with other line ends counts as no
  // change and does not mark the script edited.
  QString source = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (source == source_) return;
  source_ = std::move(source);
  textEdited_ = true;
  if (window_) window_->setSourceText(source_);
}

void IxoScript::setStartupProcedure(const QString& name) {
  startup_ = name;
  if (window_) window_->setStartupProcedure(name);
}

void IxoScript::setEditLocked(bool locked) {
  editLocked_ = locked;
  if (window_) window_->setEditLocked(locked);
}

void IxoScript::setPriorityClass(int priorityClass) {
  weight_ = priorityWeight(priorityClass);
  // A fiber already in the scheduler gets the new weight at once.
  if (scheduled_) engineScheduler().setWeight(&script_->fiber(), weight_);
}

// ---- automation members --------------------------------------------------

Variant IxoScript::setupInstance(Call& call) {
  const Variant& options = call.arg(0);
  // The argument must be an array of at least three elements. Its third is the priority class, and
  // Empty means the normal class.
  if (!options.isArray() || options.rawArray().size() < 3) raiseError(ErrorNumber::TypeMismatch);
  const Variant& priority = options.rawArray().data()[2];
  setPriorityClass(priority.isEmpty() ? kNormalPriorityClass : priority.toLong());
  return {};
}

Variant IxoScript::show(Call&) {
  ScriptWindow& w = window();
  w.show();
  w.raise();
  w.activateWindow();
  return {};
}

Variant IxoScript::hide(Call&) {
  if (window_) window_->hide();
  return {};
}

Variant IxoScript::editLockedGet(Call&) { return Variant(editLocked_); }

Variant IxoScript::editLockedLet(Call& call) {
  setEditLocked(call.value().toBool());
  return {};
}

Variant IxoScript::setItemEnabled(Call& call) {
  const QString name = call.arg(0).toString();
  // Item names are lower-cased. The startup box is kept apart from the others because
  // refreshStartupBox combines it with the startup lock.
  const QString item = name.toLower();
  const bool enabled = call.arg(1).toBool();
  if (!ScriptWindow::isItemName(item))
    raiseError(ErrorNumber::InvalidProcedureCall, QStringLiteral("Unknown command: %1").arg(name));
  if (item == u"tlbar.startup") {
    startupItemEnabled_ = enabled;
    refreshStartupBox();
  } else {
    itemsEnabled_.insert(item, enabled);
    if (window_) window_->setItemEnabled(item, enabled);
  }
  return {};
}

Variant IxoScript::openFileMember(Call& call) { return Variant(openFile(call.arg(0).toString())); }
Variant IxoScript::saveFileMember(Call& call) { return Variant(saveFile(call.arg(0).toString())); }
Variant IxoScript::fileNameGet(Call&) { return Variant(filePath_); }
Variant IxoScript::fileNameChangedGet(Call&) { return Variant(fileNameChanged_); }

Variant IxoScript::fileNameChangedLet(Call& call) {
  fileNameChanged_ = call.value().toBool();
  return {};
}

Variant IxoScript::startScriptMember(Call& call) {
  startScript(call.arg(0).toLong());
  return {};
}

Variant IxoScript::stopScriptMember(Call& call) {
  stopScript(call.arg(0).toLong());
  return {};
}

// Returns the object, which the host keeps as its reference.
Variant IxoScript::addObjectMember(Call& call) {
  DispatchObject* object = call.arg(1).toObject();
  // A missing or null object raises ObjectRequired before anything is added.
  if (!object) raiseError(ErrorNumber::ObjectRequired);
  addObject(call.arg(0).toString(), object);
  return Variant(object);
}

Variant IxoScript::removeObjectMember(Call& call) {
  removeObject(call.arg(0).toString());
  return {};
}

Variant IxoScript::scriptStateGet(Call&) { return Variant(std::int32_t(scriptState())); }
Variant IxoScript::sourceTextGet(Call&) { return Variant(source_); }

Variant IxoScript::sourceTextLet(Call& call) {
  setSourceText(call.value().toString());
  return {};
}

Variant IxoScript::startupGet(Call&) { return Variant(startup_); }

Variant IxoScript::startupLet(Call& call) {
  setStartupProcedure(call.value().toString());
  return {};
}

Variant IxoScript::roleGet(Call&) { return Variant(role_); }

Variant IxoScript::roleLet(Call& call) {
  role_ = call.value().toString();
  return {};
}

Variant IxoScript::execute(Call& call) {
  const QString word = call.arg(0).toString();
  const Variant parameter = call.argOr(1, Variant());
  // Command words compare without regard to case. GetScriptStates returns five values: the
  // file-name-changed flag, the path, the start procedure, the state and the line.
  auto is = [&](QStringView name) { return word.compare(name, Qt::CaseInsensitive) == 0; };
  if (is(u"GetScriptStates"))
    return makeArray({Variant(fileNameChanged_), Variant(filePath_), Variant(startup_),
                      Variant(std::int32_t(scriptState())), Variant(std::int32_t(currentLine()))});
  if (is(u"GetSystem")) return Variant(system_);
  if (is(u"PutSystem")) {
    system_ = parameter.toBool();
  } else if (is(u"PutModuleText")) {
    // PutModuleText with Empty clears the module text.
    setModuleText(parameter.isEmpty() ? QString() : parameter.toString());
  } else if (is(u"LockStartup") || is(u"UnlockStartup")) {
    startupLocked_ = is(u"LockStartup");
    refreshStartupBox();
  } else {
    // Any other word raises InvalidProcedureCall naming the command.
    raiseError(ErrorNumber::InvalidProcedureCall, QStringLiteral("Unknown command: %1").arg(word));
  }
  return {};
}

}  // namespace tarvix::engine
