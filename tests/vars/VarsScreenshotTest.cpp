/*
 * Fills a project's store with values of many kinds and gives it two scripts and two bindings,
 * then builds the value monitor and the event window once for each of two locales. On the monitor
 * it selects slot 3 and reads its value and then its texts under two text options, so that every
 * part of the window shows content. Each window is rendered and must show more than a set number
 * of distinct colours, and each of its visible buttons and labels must be at least as wide as its
 * size hint. The locale is set back to 1033 at the end, so that later tests find it as before.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "dispatch/SafeArray.h"
#include "engine/context/EngineContext.h"
#include "lang/modLocale.h"
#include "support/ProjectFixture.h"
#include "support/Screenshot.h"
#include "vars/windows/frmVarMon.h"
#include "vars/windows/frmVarsEvent.h"

namespace tarvix::test {
namespace {

// Renders both Vars windows in English and Japanese and checks that each
// shows more than a blank surface and that every button and label is as wide
// as its text needs. With TARVIX_SCREENSHOT_DIR set (and "-platform xcb"
// under Xvfb) it also saves the pictures used in the documentation.
using VarsScreenshot = ProjectFixture;

void expectTextsFit(const QWidget& window) {
  // Only visible widgets are checked, since hidden ones may keep any width.
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (button->isVisible()) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    }
  }
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    // A label with empty text is skipped.
    if (label->isVisible() && !label->text().isEmpty()) {
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    }
  }
}

// Each slot gets a different kind of value so the grid shows many formats. Slot 3 also gets
// attribute 8 and a macro text, and slot 21 fills a row in the second group.
void fillSlots(engine::VarsStore& store) {
  store.setValue(1, Variant(std::int32_t(1250)));
  store.setHelpText(1, QStringLiteral("Pump speed (rpm)"));
  store.setValue(2, Variant(QStringLiteral("RUNNING")));
  store.setHelpText(2, QStringLiteral("Line state"));
  store.setValue(3, Variant(72.5));
  store.setAttribute(3, 8);
  store.setMacroText(3, QStringLiteral("Ext.Print Vars(3)"));
  store.setValue(4, Variant::date(46000.5));
  auto* array = new SafeArray(VarType::Integer, {SafeArray::Bound{0, 3}});
  array->data()[1] = Variant(std::int16_t(5));
  store.setValue(5, Variant(array));
  store.setValue(6, Variant(true));
  // The wider double array is left unfilled.
  auto* many = new SafeArray(VarType::Double, {SafeArray::Bound{0, 20}});
  store.setValue(7, Variant(many));
  store.setValue(21, Variant(std::int32_t(-3)));
}

TEST_F(VarsScreenshot, BothWindowsRenderInEveryLanguage) {
  fillSlots(*store);
  for (const char* name : {"line1.vbs", "handlers.vbs"})
    project->AddIxoScript(writeScript(QString::fromLatin1(name)), {}, true, false, false, {});
  // The bound slots 3 and 7 hold values, so the event window lists bindings to slots that are in
  // use.
  for (const auto& [varsId, handler] : {std::pair{"3", "OnTemperature"}, std::pair{"7", "OnPressure"}}) {
    auto binding = makeRef<clsEventSetting>();
    binding->m_strVarsID = QString::fromLatin1(varsId);
    binding->m_strHandlerName = QString::fromLatin1(handler);
    project->events.projectList().push_back(binding);
  }
  project->events.ScriptFileName = path(QStringLiteral("handlers.vbs"));
  for (const auto& [language, suffix] : {std::pair{1033, ""}, std::pair{1041, "-ja"}}) {
    InitLocale(language, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
    frmVarMon monitor(*processRoot->defaultContext(), *project, *varsTexts);
    monitor.show();
    // Slot 3 is chosen because it is the slot with an attribute and a macro text.
    monitor.selectSlots(3, 3);
    monitor.runCommand(frmVarMon::Get);
    monitor.runCommand(frmVarMon::GetText);
    // GetText runs a second time after the other text option is checked, so the picture shows the
    // text read under that option.
    monitor.optHelp[1]->setChecked(true);
    monitor.runCommand(frmVarMon::GetText);
    const QPixmap editor = renderScreenshot(monitor, QStringLiteral("vars-editor%1.png").arg(QLatin1String(suffix)));
    EXPECT_GT(distinctColours(editor.toImage()), 20);
    expectTextsFit(monitor);

    frmVarsEvent events(*project);
    // The window is a stack object, so it must not delete itself when it closes.
    events.setAttribute(Qt::WA_DeleteOnClose, false);
    const QPixmap handlers = renderScreenshot(events, QStringLiteral("vars-event%1.png").arg(QLatin1String(suffix)));
    EXPECT_GT(distinctColours(handlers.toImage()), 10);
    expectTextsFit(events);
    // Closing drops the window's edits, so the project is the same for the next language.
    events.closeClicked();
  }
  InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
}

}  // namespace
}  // namespace tarvix::test
