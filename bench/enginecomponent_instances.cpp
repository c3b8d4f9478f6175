// Memory and time of many idle script instances: 1,000 instances each open a
// small script file of its own and stay idle, as in an opened project. Prints
// the time to create them and the process's peak resident size (VmHWM)
// before and after, and the peak growth per instance. Goal for the whole
// program with a 1,000-script project open: under 150 MB peak.
//
//   scripts/bench.sh enginecomponent_instances [COUNT]
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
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
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  return tarvix::bench::runOnEngineRoot(argc, argv, [count](tarvix::engine::EngineRoot&) { measure(count); });
}
