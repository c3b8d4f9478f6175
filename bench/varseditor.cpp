// One refresh of the Vars editor: every one of the 2,000 slots filled (whole
// numbers, texts, doubles, dates, short and long arrays, help and macro
// texts), the window sized to show 30 rows, then 60. The pass asks the store
// for the visible rows only and lets window events run after each row, as
// the 500 ms timer does; the grid repaints only rows whose texts changed.
// Goal: under 3 ms for 30 rows; the cost follows the rows shown, not the
// slots held. Timed with nothing changed and with every shown row changed
// (repaint included); the model's own share is printed beside them.
//
//   scripts/bench.sh varseditor
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "dispatch/SafeArray.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "project/Project.h"
#include "project/VarsTexts.h"
#include "support/EngineBench.h"
#include "vars/VarsGridModel.h"
#include "vars/windows/frmVarMon.h"

namespace {

using namespace tarvix;
using bench::percentile;

Variant sampleValue(int slot) {
  switch (slot % 6) {
    case 0: return Variant(std::int32_t(slot * 7));
    case 1: return Variant(QStringLiteral("pump %1 running").arg(slot));
    case 2: return Variant(slot / 3.0);
    case 3: return Variant::date(45000.5 + slot);
    case 4: {
      auto* array = new SafeArray(VarType::Double, {SafeArray::Bound{0, slot % 2 ? 5 : 100}});
      for (std::size_t i = 0; i < array->data().size(); ++i) array->data()[i] = Variant(double(i) / 7);
      return Variant(array);
    }
    default: return Variant(slot % 2 == 0);
  }
}

void fill(engine::VarsStore& store) {
  for (int slot = 1; slot <= store.count(); ++slot) {
    store.setValue(slot, sampleValue(slot));
    store.setHelpText(slot, QStringLiteral("Help of slot %1").arg(slot));
    store.setMacroText(slot, QStringLiteral("Ext.Print %1").arg(slot));
    if (slot % 50 == 0) store.setAttribute(slot, 8);
  }
}

int visibleRows(const QTableView& grid) {
  const int bottom = grid.rowAt(grid.viewport()->height() - 1);
  return (bottom < 0 ? grid.model()->rowCount() : bottom + 1) - grid.rowAt(0);
}

void sizeForRows(frmVarMon& window, int rows) {
  for (int height = window.height(); height < 4000; height += 4) {
    window.resize(window.width(), height);
    QApplication::processEvents();
    if (visibleRows(*window.grdVars) >= rows) return;
  }
}

// Times the timer's pass (events after every row) over the rows shown:
// once with nothing changed since the last pass, and once with every shown
// slot written anew, counting the repaint that shows the new texts.
void measure(frmVarMon& window, engine::VarsStore& store, int rows) {
  sizeForRows(window, rows);
  window.grdVars->scrollToTop();
  const int shown = visibleRows(*window.grdVars);
  std::vector<double> steadyMs;
  std::vector<double> changedMs;
  std::vector<double> modelMs;
  QElapsedTimer clock;
  const auto timedPass = [&] {
    window.timVars->start();
    clock.start();
    window.refreshVisibleRows();
    // What the pass marked for redrawing is painted now, inside the timing.
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    window.timVars->stop();
    return ms;
  };
  for (int run = 0; run < 300; ++run) {
    for (int slot = 1; slot <= shown; ++slot) store.setValue(slot, sampleValue(slot + run));
    changedMs.push_back(timedPass());
    steadyMs.push_back(timedPass());
    clock.start();
    const_cast<VarsGridModel&>(window.gridModel()).refresh(1, shown);
    modelMs.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  std::printf("Vars editor refresh, %d slots, %d rows visible:\n"
              "  nothing changed:       median %.3f ms, p99 %.3f ms\n"
              "  every row changed:     median %.3f ms, p99 %.3f ms (with the repaint)\n"
              "  the model's share:     median %.3f ms (store commands and texts)\n",
              window.gridModel().slotCount(), shown, percentile(steadyMs, 0.5), percentile(steadyMs, 0.99),
              percentile(changedMs, 0.5), percentile(changedMs, 0.99), percentile(modelMs, 0.5));
}

}  // namespace

int main(int argc, char** argv) {
  return bench::runOnEngineRoot(argc, argv, [](engine::EngineRoot& root) {
    engine::setProcessVarsStore(root.store());
    InitLocale(1033);
    fill(*root.store());
    VarsTexts texts(root.defaultContext()->connectDataStore());
    Project project(texts);
    frmVarMon window(*root.defaultContext(), project, texts);
    window.show();
    measure(window, *root.store(), 30);
    measure(window, *root.store(), 60);
  });
}
