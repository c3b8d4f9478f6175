#include "mainwindow/MainTimer.h"

#include "base/Clock.h"
#include "dispatch/SafeArray.h"
#include "engine/context/DataStoreLink.h"
#include "engine/context/VariableHandle.h"
#include "engine/panel/Dialdeck.h"
#include "lang/modLocale.h"
#include "platform/ProjectPaths.h"
#include "project/InstanceCommands.h"
#include "project/Project.h"

namespace tarvix {

namespace {

constexpr int kFirstStateText = 100;  // texts 100 to 103: states -1 to 2

}  // namespace

MainTimer::MainTimer(Project& project, Ref<engine::DataStoreLink> link, QObject* parent)
    : QObject(parent), project_(project), link_(std::move(link)) {
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &MainTimer::beat);
  connect(&project_, &Project::pollingChanged, this, &MainTimer::pollingChanged);
  connect(&project_, &Project::shutdownWatchChanged, this, &MainTimer::ApplyShutdownWatch);
}

MainTimer::~MainTimer() {
  if (handle_ && link_) link_->removeHandle(handle_->handleIndex());
}

void MainTimer::pollingChanged(bool on) {
  if (on) {
    // The first beat runs while the timer is still off, so its pass over the
    // rows ends after the first visible row.
    beat();
    if (project_.polling()) timer_.start();
  } else {
    timer_.stop();
    letEventsRun();
  }
}

void MainTimer::ApplyShutdownWatch() {
  try {
    if (project_.properties.m_chkShutdown == 1 && link_) {
      if (!handle_) handle_ = link_->openVariable(QStringLiteral("@VARS"));
      handle_->call(u"VarsIndex", CallKind::PropertyLet, {Variant(std::int32_t(project_.properties.m_lVarsID))});
      handle_->call(u"Value", CallKind::PropertyLet, {Variant(std::int32_t(0))});
    } else if (handle_) {
      Ref<engine::VariableHandle> dropped = std::move(handle_);
      if (link_) link_->removeHandle(dropped->handleIndex());
    }
  } catch (...) {
    // A Vars number out of range leaves the watch as far as it got.
  }
  armed_ = armed_ && bool(handle_);
}

// The panel watch stopped the timer before it asked to close; the project
// may still be polling, so the timer starts again here.
void MainTimer::closeCancelled() {
  panelCloseSeen_ = true;
  if (project_.polling() && !timer_.isActive()) timer_.start();
}

void MainTimer::beat() {
  // Rows let window events run; a beat that falls due meanwhile is skipped.
  if (inBeat_) return;
  inBeat_ = true;
  const struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{inBeat_};
  if (watchShutdown()) return;
  if (watchPanel()) return;
  if (isMinimized()) return;
  if (project_.scripts().count() == 0) return;
  pollRows();
}

// True when the beat closed the window.
bool MainTimer::watchShutdown() {
  if (!handle_) return false;
  try {
    const Variant value = handle_->call(u"Value", CallKind::PropertyGet);
    if (value.isEmpty() || value.toDouble() == 0) {
      armed_ = false;
      return false;
    }
  } catch (...) {
    return false;  // a value that is not a number watches nothing this beat
  }
  const QDateTime now = clock().now();
  if (!armed_) {
    // Any delay, also one of a minute or more, counts whole seconds from now.
    armed_ = true;
    deadline_ = now.addSecs(project_.properties.m_lShutdownDelay);
    return false;
  }
  if (now <= deadline_) return false;
  forcedClose_ = true;
  emit closeRequested(true);
  return true;
}

bool MainTimer::watchPanel() {
  engine::Dialdeck* panel = project_.m_objPanel();
  if (!panel) return false;
  try {
    const bool visible = panel->call(u"Visible", CallKind::PropertyGet).toBool();
    if (panelCloseSeen_) {
      panelCloseSeen_ = !visible;
      return false;
    }
    if (m_chkPanelx != 1 || visible || panel->call(u"Mode", CallKind::PropertyGet).toLong() != 1) return false;
  } catch (...) {
    return false;
  }
  timer_.stop();
  emit closeRequested(false);
  return true;
}

void MainTimer::pollRows() {
  const auto [first, last] = visibleRows();
  if (first < 0) return;
  for (int row = first; row <= last && row < project_.scripts().count(); ++row) {
    pollRow(row);
    letEventsRun();
    if (!timer_.isActive()) break;
  }
}

void MainTimer::pollRow(int row) {
  ScriptList& scripts = project_.scripts();
  engine::IxoScript* script = scripts.GetRowScript(row);
  if (!script) return;
  try {
    const Variant states = instance::execute(*script, u"GetScriptStates");
    if (!states.isArray() || states.rawArray().size() < 5) return;
    const std::vector<Variant>& element = states.rawArray().data();
    if (element[0].toBool()) {
      scripts.setText(row, ScriptList::File, RelativePath(project_.SettingPath, element[1].toString()));
      script->call(u"FileNameChanged", CallKind::PropertyLet, {Variant(false)});
      project_.setModified(true);
    }
    scripts.setText(row, ScriptList::Startup, element[2].toString());
    const int state = element[3].toLong();
    if (state >= -1 && state <= 2) scripts.setText(row, ScriptList::State, LStr(kFirstStateText + state + 1));
    scripts.setText(row, ScriptList::Value, element[4].toString());
  } catch (...) {
    // The row keeps its old cells.
  }
}

}  // namespace tarvix
