// Opening and saving a project of 20,000 small scripts, and the process's
// peak memory with it open; then opening it in the main window, whose task
// window and automation server watch the script list as the program's do.
//   scripts/bench.sh project [SCRIPTS] [RUNS]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "automation/bus/AutomationServer.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "mainwindow/windows/frmMain.h"
#include "project/Project.h"
#include "project/VarsTexts.h"

namespace {

// Peak and current resident memory of this process in MB (VmHWM, VmRSS).
std::pair<double, double> residentMegabytes() {
  // On a system without /proc, the open fails and both figures stay 0.
  QFile status(QStringLiteral("/proc/self/status"));
  double peak = 0, now = 0;
  if (!status.open(QIODevice::ReadOnly)) return {peak, now};
  for (const QByteArray& line : status.readAll().split('\n')) {
    // A line such as "VmRSS:   20480 kB" loses its six-character label, is trimmed and split on
    // spaces, and its first word gives 20480 kB, which is 20 MB; both labels are six characters
    // long.
    const double kb = line.mid(6).trimmed().split(' ').value(0).toDouble();
    if (line.startsWith("VmHWM:")) peak = kb / 1024;
    if (line.startsWith("VmRSS:")) now = kb / 1024;
  }
  return {peak, now};
}

// A project file written as text, with one small script file per row.
QString writeProject(const QTemporaryDir& dir, int scripts) {
  QByteArray text;
  for (int i = 1; i <= scripts; ++i) {
    // Padded to six digits, so script 42 is written as script000042.vbs.
    const QByteArray name = "script" + QByteArray::number(i).rightJustified(6, '0') + ".vbs";
    QFile script(dir.filePath(QString::fromLatin1(name)));
    // If any script file cannot be created, the empty path makes main exit with code 1.
    if (!script.open(QIODevice::WriteOnly)) return {};
    script.write("Sub Main\r\n  Vars(" + QByteArray::number(i) + ").Value = Now\r\n  Ext.Delay 100\r\nEnd Sub\r\n");
    // Each row points at its script with a path relative to the project's own folder.
    text += "[grdScripts(" + QByteArray::number(i) + ")]\r\nFile=.\\" + name +
            "\r\nStartup=Main\r\nChecked=True\r\nLocked=False\r\nSystem=False\r\n";
  }
  text += "[Properties]\r\nObjectCount=0\r\n[Version]\r\nAppVersion=1.2\r\n";
  const QString path = dir.filePath(QStringLiteral("bench.ixp"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(text);
  return path;
}

// Takes the values by copy, so sorting leaves the caller's order alone; with four values it
// returns the one at index 2, the upper of the middle pair.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // A platform set by the caller is kept; otherwise offscreen lets the benchmark run without a
  // display.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // Arguments are the number of scripts and of runs, in that order; atoi turns a non-number into
  // 0.
  const int scripts = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  tarvix::InitLocale(1033);
  auto store = std::make_shared<tarvix::engine::VarsStore>(QString(), 2000, 1000);
  tarvix::engine::setProcessVarsStore(store);
  tarvix::Ref<tarvix::engine::EngineRoot> root(new tarvix::engine::EngineRoot(store));
  tarvix::VarsTexts varsTexts(root->defaultContext()->connectDataStore());

  QTemporaryDir dir;
  const QString path = writeProject(dir, scripts);
  if (path.isEmpty()) return 1;
  // Taken after the files are written and before any open, so the printed figures show what
  // opening adds.
  const auto [baseline, unused] = residentMegabytes();

  std::vector<double> openMs, saveMs;
  double peakOpen = 0;
  for (int run = 0; run < runs; ++run) {
    // A fresh project each run, so no run reuses what an earlier one loaded.
    auto project = std::make_unique<tarvix::Project>(varsTexts);
    QElapsedTimer timer;
    timer.start();
    // Exit codes 2, 3 and 4 tell apart a failed or short open, a failed save and a failed window
    // open.
    if (!project->OpenProject(path) || project->scripts().count() != scripts) return 2;
    openMs.push_back(timer.nsecsElapsed() / 1e6);
    // VmHWM only rises, so it is read once after the first open; the overall peak is read after
    // every run.
    if (run == 0) peakOpen = residentMegabytes().first;
    timer.restart();
    // Saving over the file it opened means each later run opens what the previous save wrote.
    if (!project->SaveProject(path)) return 3;
    saveMs.push_back(timer.nsecsElapsed() / 1e6);
  }
  const auto [peak, resident] = residentMegabytes();
  std::printf("project of %d scripts, %d runs\n", scripts, runs);
  std::printf("  open   best %8.1f ms   median %8.1f ms\n", *std::min_element(openMs.begin(), openMs.end()),
              median(openMs));
  std::printf("  save   best %8.1f ms   median %8.1f ms\n", *std::min_element(saveMs.begin(), saveMs.end()),
              median(saveMs));
  std::printf("  memory before open %.1f MB, peak after the first open %.1f MB, peak overall %.1f MB, now %.1f MB\n",
              baseline, peakOpen, peak, resident);

  // The whole window: the server is not on any bus, but it observes the list.
  std::vector<double> windowMs;
  for (int run = 0; run < runs; ++run) {
    // Built before the timer starts, so building the window and the server is not timed.
    tarvix::frmMain window(*root->defaultContext());
    tarvix::bus::AutomationServer server(window, QDBusConnection(QStringLiteral("none")));
    QElapsedTimer timer;
    timer.start();
    if (!window.OpenProject(path) || window.project().scripts().count() != scripts) return 4;
    // Events posted during the open are handled before the timer is read, so the work of the
    // list's observers is counted.
    QApplication::processEvents();
    windowMs.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::printf("  open in the main window   best %8.1f ms   median %8.1f ms\n",
              *std::min_element(windowMs.begin(), windowMs.end()), median(windowMs));
  return 0;
}
