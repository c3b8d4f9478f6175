// One scheduler beat over 999 ticked every-day tasks whose start is still to
// come: the work the scheduler does ten times a second while it runs, so a
// beat of T microseconds costs T / 1000 percent of a core.
//   scripts/bench.sh scheduler
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "base/Clock.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "project/Project.h"
#include "project/VarsTexts.h"
#include "scheduler/TaskList.h"
#include "scheduler/TaskScheduler.h"

namespace {

using namespace tarvix;

constexpr double kMarch1 = 46082;  // 2026-03-01

struct Setup {
  std::shared_ptr<engine::VarsStore> store = std::make_shared<engine::VarsStore>(QString(), 100, 100);
  Ref<engine::EngineRoot> root;
  std::unique_ptr<VarsTexts> varsTexts;
  std::unique_ptr<Project> project;
  ManualClock clock{QDateTime(QDate(2026, 3, 6), QTime(8, 0))};

  Setup() {
    engine::setProcessVarsStore(store);
    root = makeRef<engine::EngineRoot>(store);
    varsTexts = std::make_unique<VarsTexts>(root->defaultContext()->connectDataStore());
    project = std::make_unique<Project>(*varsTexts);
    setClock(&clock);
    for (int i = 0; i < TaskList::kMaxTasks; ++i) {
      clsTaskSetting task;
      task.strFileName = QStringLiteral("task%1.vbs").arg(i);
      task.strStartup = QStringLiteral("Main");
      task.lType = clsTaskSetting::EveryNDays;
      task.dateScheduleStart = kMarch1;
      task.dateScheduleEnd = clsTaskSetting::kNeverDate;
      task.dateStartTime = (9 + i % 12) / 24.0;  // later today
      task.bRepeat = i % 2 == 0;
      task.lRepeatTime = 10;
      task.dateEndTime = task.dateStartTime + 1 / 24.0;
      task.bChecked = true;
      project->tasks.append(task);
    }
  }
};

void BM_BeatOf999DatedTasks(benchmark::State& state) {
  Setup setup;
  TaskScheduler scheduler(*setup.project);
  scheduler.StartScheduler();
  for (auto _ : state) scheduler.beat();
  scheduler.StopScheduler();
  setClock(nullptr);
}
BENCHMARK(BM_BeatOf999DatedTasks)->Unit(benchmark::kMicrosecond);

// What the beat spends letting pending events run after each of its rows.
void BM_EventsAfter999Rows(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < TaskList::kMaxTasks; ++i) QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_EventsAfter999Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
