// One refresh of the Vars editor: every one of the 2,000 slots filled (whole
// numbers, texts, doubles, dates, short and long arrays, help and macro
// texts), the window sized to show 30 rows, then 60. The pass asks the store
// for the visible rows only and lets window events run after each row, as
// the 500 ms timer does. Goal: under 3 ms for 30 rows; the cost follows the
// rows shown, not the slots held. The model's own share (store commands and
// texts, no events) is printed beside it.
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
#include "project/Project.h"
#include "support/EngineBench.h"
#include "ui/modLocale.h"
#include "vars/VarsGridModel.h"
#include "vars/VarsTexts.h"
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

void measure(frmVarMon& window, int rows) {
  sizeForRows(window, rows);
  window.grdVars->scrollToTop();
  const int shown = visibleRows(*window.grdVars);
  std::vector<double> passMs;
  std::vector<double> modelMs;
  QElapsedTimer clock;
  for (int run = 0; run < 300; ++run) {
    // The window's pass, as the timer runs it (events after every row).
    window.timVars->start();
    clock.start();
    window.refreshVisibleRows();
    passMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    window.timVars->stop();
    clock.start();
    const_cast<VarsGridModel&>(window.gridModel()).refresh(1, shown);
    modelMs.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  std::printf("Vars editor refresh, %d slots, %d rows visible: pass median %.3f ms, p99 %.3f ms; "
              "model only median %.3f ms\n",
              window.gridModel().slotCount(), shown, percentile(passMs, 0.5), percentile(passMs, 0.99),
              percentile(modelMs, 0.5));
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
    measure(window, 30);
    measure(window, 60);
  });
}
