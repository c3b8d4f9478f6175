/*
 * Runs a script instance through the engine scheduler until it reports state 2, then renders its
 * window and a breakpoint settings dialog, once in English and once in Japanese. A process-wide
 * Vars store and the locale are installed first and restored at the end so later tests start from
 * the defaults.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>

#include "engine/instance/BreakpointDialog.h"
#include "engine/instance/DebugPanes.h"
#include "engine/instance/EngineScheduler.h"
#include "engine/instance/IxoScript.h"
#include "engine/instance/ScriptWindow.h"
#include "engine/language/Scheduler.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "engine/texts/EngineTexts.h"
#include "lang/modLocale.h"
#include "mainwindow/EngineWindowTexts.h"
#include "support/Screenshot.h"

namespace tarvix::engine {
namespace {

// Renders a script window paused at a breakpoint with its debugging panes
// filled, in English and Japanese, and checks that it shows more than a
// blank surface and that the panes have their content. With
// TARVIX_SCREENSHOT_DIR set (and "-platform xcb" under Xvfb) it also saves
// the pictures used in the documentation.
TEST(DebugScreenshot, APausedScriptWindowWithItsPanesInEveryLanguage) {
  // The instances take Vars from the process-wide store, so one is installed before any script
  // starts.
  auto store = std::make_shared<VarsStore>(QString(), 100, 50);
  setProcessVarsStore(store);
  // 1033 has no file suffix and 1041 adds "-ja" to each picture's name.
  for (const auto& [language, suffix] : {std::pair{1033, ""}, std::pair{1041, "-ja"}}) {
    // Both calls are needed for each language so the engine windows show that language's texts.
    InitLocale(language, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
    LocalizeEngineWindows();
    Ref<IxoScript> script(new IxoScript);
    script->setSourceText(
        "' Tank levels: averages the readings of each tank\n"
        "Class Tank\n"
        "  Public Name, Readings\n"
        "  Public Function Average()\n"
        "    Dim total, r\n"
        "    For Each r In Readings\n"
        "      total = total + r\n"
        "    Next\n"
        "    Average = total / (UBound(Readings) + 1)\n"
        "  End Function\n"
        "End Class\n"
        "\n"
        "Dim tanks(2)\n"
        "Set t = New Tank\n"
        "t.Name = \"North\"\n"
        "t.Readings = Array(41.5, 43, 44.25)\n"
        "Set tanks(0) = t\n"
        "Ext.Print t.Name & \": \" & t.Average()\n");
    script->setBreakpoint(9);
    script->setBreakpoint(7, {.condition = QStringLiteral("r > 50"), .hitCount = 2});
    ScriptWindow& window = script->window();
    window.setFilePath("/home/operator/plant/tanks.vbs");
    window.resize(960, 760);
    window.debugPanes()->session().watches = QStringList{"total / 3", "Name"};
    script->startScript(1);
    // Each pass runs one scheduler round and then Qt events, stopping once the state is 2 or after
    // 200 passes.
    for (int i = 0; i < 200 && script->scriptState() != 2; ++i) {
      engineScheduler().runRound();
      QCoreApplication::processEvents();
    }
    ASSERT_EQ(script->scriptState(), 2) << script->lastError().toStdString();
    // "?total" is placed in the immediate line so that it appears in the picture.
    window.debugPanes()->immediateLine()->setText("?total");
    EXPECT_GE(window.debugPanes()->stackView()->topLevelItemCount(), 2);
    EXPECT_GE(window.debugPanes()->variablesView()->topLevelItemCount(), 4);
    // Watch row 1 is "Name", and column 2 holds its value; inside Average the object's Name is
    // North.
    EXPECT_EQ(window.debugPanes()->watchView()->topLevelItem(1)->text(2), "North");
    const QPixmap picture =
        test::renderScreenshot(window, QStringLiteral("script-debugging%1.png").arg(QLatin1String(suffix)));
    // More than 20 distinct colours shows the picture is more than a blank surface.
    EXPECT_GT(test::distinctColours(picture.toImage()), 20);
    BreakpointDialog settings(7, script->breakpoints().at(7), &window);
    EXPECT_GT(test::distinctColours(
                  test::renderScreenshot(settings, QStringLiteral("breakpoint-settings%1.png").arg(QLatin1String(suffix)))
                      .toImage()),
              5);
    // The script is stopped and its window hidden before the next language builds a new instance.
    script->stopScript(1);
    window.hide();
  }
  // English and an empty process store are restored for the tests that follow.
  InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
  LocalizeEngineWindows();
  setProcessVarsStore(nullptr);
}

}  // namespace
}  // namespace tarvix::engine
