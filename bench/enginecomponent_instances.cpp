// Memory and time of many script instances: 1,000 instances each open a
// small script file of its own and stay idle, as in an opened project; then
// each runs once (its top level and Main) to its end and stays idle again.
// Prints the time to create them and the process's peak resident size
// (VmHWM) before and after each step, and the peak growth per instance.
// Goals: the whole program with a 1,000-script project open under 150 MB
// peak; the whole process with the 1,000 scripts run once under 100 MB.
//
//   scripts/bench.sh enginecomponent_instances [COUNT]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/instance/IxoScript.h"
#include "support/EngineBench.h"

namespace {

using namespace tarvix;

// The process's peak resident size in KiB, from /proc/self/status.
long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

const char kScript[] =
    "Option Explicit\n"
    "' A small script as projects have many of.\n"
    "Dim count\n"
    "count = 0\n"
    "\n"
    "Sub Main()\n"
    "  Dim i\n"
    "  For i = 1 To 10\n"
    "    count = count + Vars(i).Value\n"
    "    If count > 100 Then Ext.Print \"big: \" & count\n"
    "  Next\n"
    "  Ext.Delay 100\n"
    "End Sub\n"
    "\n"
    "Function Twice(x)\n"
    "  Twice = x * 2\n"
    "End Function\n";

// Starts every script with Main as its start procedure and runs the event
// loop until all of them have ended.
void runEachOnce(const std::vector<Ref<engine::IxoScript>>& scripts, long before) {
  QElapsedTimer clock;
  clock.start();
  for (const Ref<engine::IxoScript>& script : scripts) {
    script->setStartupProcedure(QStringLiteral("Main"));
    script->startScript(1);
  }
  const auto running = [&] {
    return std::any_of(scripts.begin(), scripts.end(), [](const auto& s) { return s->scriptState() > 0; });
  };
  while (running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  const long after = peakResidentKiB();
  std::printf("%zu instances each run once: all ended in %.1f ms; peak RSS %.1f MB (whole process), "
              "%.1f KiB per instance\n",
              scripts.size(), static_cast<double>(clock.nsecsElapsed()) / 1e6, static_cast<double>(after) / 1024.0,
              static_cast<double>(after - before) / static_cast<double>(scripts.size()));
}

void measure(int count) {
  QTemporaryDir folder;
  for (int i = 0; i < count; ++i) {
    QFile file(folder.filePath(QStringLiteral("script%1.vbs").arg(i)));
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(kScript);
  }
  const long before = peakResidentKiB();
  QElapsedTimer clock;
  clock.start();
  std::vector<Ref<engine::IxoScript>> scripts;
  scripts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Ref<engine::IxoScript> script(new engine::IxoScript);
    if (!script->openFile(folder.filePath(QStringLiteral("script%1.vbs").arg(i)))) std::abort();
    scripts.push_back(script);
  }
  const double createMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  const long after = peakResidentKiB();
  std::printf("%d idle instances with an opened file: created in %.1f ms; peak RSS %.1f MB before, %.1f MB after, "
              "%.1f KiB per instance\n",
              count, createMs, static_cast<double>(before) / 1024.0, static_cast<double>(after) / 1024.0,
              static_cast<double>(after - before) / count);
  runEachOnce(scripts, before);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  return tarvix::bench::runOnEngineRoot(argc, argv, [count](tarvix::engine::EngineRoot&) { measure(count); });
}
