// The main window's once-a-second beat and the event loop around it.
//
// 1. One beat of the main timer over a project of 1,000 scripts with 30 rows
//    on screen: each visible row's instance is asked for its states and its
//    cells refreshed, and window events run after every row. Goal: under 5 ms.
// 2. Event-loop lateness while 20 demo-like scripts run (counting, simulating
//    a tank, writing the data sheet, each with short delays) and the main
//    timer beats: a timer asks to fire every 10 ms and records how late each
//    shot comes. Goal: 99th percentile under 50 ms.
//
//   scripts/bench.sh mainwindow [SECONDS]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "mainwindow/MainTimer.h"
#include "mainwindow/windows/ScriptGrid.h"
#include "mainwindow/windows/frmMain.h"
#include "project/Project.h"
#include "support/EngineBench.h"

namespace {

using namespace tarvix;
using bench::percentile;

const QString kCounter = QStringLiteral(
    "Sub Main()\n  Do\n    Vars(%1).Value = Vars(%1).Value + 1\n    Ext.Delay 20\n  Loop\nEnd Sub\n");
const QString kTank = QStringLiteral(
    "Sub Main()\n  Dim level, rising\n  rising = True\n  Do\n    If rising Then level = level + 3 Else level = level - 2\n"
    "    If level >= 95 Then rising = False\n    If level <= 10 Then rising = True\n    Vars(%1).Value = level\n"
    "    Ext.Delay 25\n  Loop\nEnd Sub\n");
const QString kLogger = QStringLiteral(
    "Sub Main()\n  Dim row\n  row = 1\n  Do\n    Csv.TextMatrix(row, %1) = CStr(Vars(1).Value)\n"
    "    row = row Mod 50 + 1\n    Ext.Delay 50\n  Loop\nEnd Sub\n");

void addScripts(Project& project, int count, const std::function<QString(int)>& source) {
  for (int i = 1; i <= count; ++i) project.AddIxoScript({}, QStringLiteral("Main"), true, false, false, source(i));
}

void pollingBeat(frmMain& window) {
  Project& project = window.project();
  addScripts(project, 1000, [](int i) { return kCounter.arg(i % 100 + 1); });
  window.resize(900, 200);
  for (int height = 200; height < 2000; height += 5) {
    window.resize(900, height);
    QApplication::processEvents();
    const auto [first, last] = window.grdScripts->visibleRows();
    if (last - first + 1 >= 30) break;
  }
  const auto [first, last] = window.grdScripts->visibleRows();
  std::vector<double> ms;
  QElapsedTimer clock;
  for (int run = 0; run < 200; ++run) {
    clock.start();
    window.mainTimer().beat();
    ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  std::printf("polling beat: %d rows, %d visible: median %.3f ms, p99 %.3f ms, max %.3f ms\n",
              project.scripts().count(), last - first + 1, percentile(ms, 0.5), percentile(ms, 0.99),
              percentile(ms, 1.0));
  project.CloseProject();
}

void eventLoopLateness(frmMain& window, int seconds) {
  Project& project = window.project();
  addScripts(project, 20, [](int i) {
    switch (i % 3) {
      case 0: return kCounter.arg(i);
      case 1: return kTank.arg(i);
      default: return kLogger.arg(i % 10 + 1);
    }
  });
  project.scripts().setSelection(0, project.scripts().count() - 1);
  window.mnuRunItem[0]->trigger();
  const std::vector<double> lateMs = bench::eventLoopLatenessMs(seconds);
  int running = 0;
  for (const auto& [number, script] : project.scripts().instances()) running += script->scriptState() == 1;
  window.mnuRunItem[10]->trigger();
  std::printf("20 demo-like scripts (%d running) for %d s: %zu timer shots, lateness median %.2f ms, p99 %.2f ms, "
              "max %.2f ms\n",
              running, seconds, lateMs.size(), percentile(lateMs, 0.5), percentile(lateMs, 0.99),
              percentile(lateMs, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  return bench::runOnEngineRoot(argc, argv, [seconds](engine::EngineRoot& root) {
    engine::setProcessVarsStore(root.store());
    InitLocale(1033);
    frmMain window(*root.defaultContext());
    window.show();
    pollingBeat(window);
    eventLoopLateness(window, seconds);
  });
}
