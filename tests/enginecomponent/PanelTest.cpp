/*
 * Tests the panel layout text format, the PanelModel that edits it and runs it against a
 * VarsStore, the PanelWindow that shows one page of it, and the Dialdeck automation object that
 * wraps both. kLayoutText is the shared sample: a header, an interval, two pages and five
 * controls. Model tests load it from a temporary file and then check modification marks, run-mode
 * reading, slot writes and input type conversion. Window tests send widget events and answer
 * dialogs through ScriptedPrompts, and Dialdeck tests use only its named members.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ErrorOf.h"
#include "base/TextFile.h"
#include "dispatch/SafeArray.h"
#include "engine/panel/Dialdeck.h"
#include "engine/panel/PanelLayout.h"
#include "engine/panel/PanelModel.h"
#include "engine/panel/PanelWindow.h"
#include "engine/store/VarsStore.h"
#include "engine/texts/EngineTexts.h"
#include "support/ScriptedPrompts.h"

namespace tarvix::engine {
namespace {

// After the header and interval come the pages in order, numbered from 1; quotes inside a quoted
// field are doubled. Each control line gives kind, page, x y width height, slot and caption, and
// the button adds a quoted value. The controls take indices 0 to 4 in file order.
const char* const kLayoutText =
    "Dialdeck 1\n"
    "interval 250\n"
    "page \"Main\"\n"
    "page \"Pump \"\"A\"\"\"\n"
    "label 1 10 10 120 24 0 \"Motor\"\n"
    "lamp 1 10 40 120 20 7 Running\n"
    "display 1 140 40 100 24 8 \"\"\n"
    "button 2 10 10 100 28 7 \"Start\" \"11,True\"\n"
    "input 2 10 50 100 24 9 \"Set point\"\n";

// Parses the sample field by field, then checks that the text written by toText parses back to an
// equal layout.
TEST(PanelLayout, TheFileFormReadsAndWritesBackUnchanged) {
  QString error;
  const auto layout = PanelLayout::fromText(kLayoutText, &error);
  ASSERT_TRUE(layout) << error.toStdString();
  EXPECT_EQ(layout->interval, 250);
  // The doubled quotes in the second page name are read as single quotes.
  EXPECT_EQ(layout->pages, (QStringList{"Main", "Pump \"A\""}));
  ASSERT_EQ(layout->controls.size(), 5);
  EXPECT_EQ(layout->controls[1].kind, ControlKind::Lamp);
  EXPECT_EQ(layout->controls[1].caption, "Running");
  EXPECT_EQ(layout->controls[3].value, "11,True");
  // The four numbers after the page are read as x, y, width and height.
  EXPECT_EQ(layout->controls[4].geometry, QRect(10, 50, 100, 24));
  EXPECT_EQ(PanelLayout::fromText(layout->toText()), layout);
}

// Each broken text must fail, with an error starting with the line it names: wrong header,
// interval 5, unknown kind, a page that does not exist, zero width, or an open quote.
TEST(PanelLayout, BadFilesAreRefusedWithTheLine) {
  const std::vector<std::pair<QString, QString>> cases{
      {"", "empty file"},
      {"Panel 2\n", "line 1"},
      {"Dialdeck 1\ninterval 5\n", "line 2"},
      {"Dialdeck 1\npage A\nknob 1 0 0 1 1 0\n", "line 3"},
      {"Dialdeck 1\npage A\nlamp 2 0 0 1 1 0\n", "line 3"},
      {"Dialdeck 1\npage A\nlamp 1 0 0 0 1 0\n", "line 3"},
      {"Dialdeck 1\npage \"A\n", "line 2"},
  };
  for (const auto& [text, where] : cases) {
    QString error;
    EXPECT_FALSE(PanelLayout::fromText(text, &error)) << text.toStdString();
    EXPECT_TRUE(error.startsWith(where)) << error.toStdString();
  }
}

// Fixture giving each test an empty model bound to its own store, plus a temporary folder.
class Panel : public ::testing::Test {
 protected:
  std::shared_ptr<VarsStore> store = std::make_shared<VarsStore>(QString(), 100, 50);
  PanelModel model{store};
  QTemporaryDir folder;

  // Writes the sample to disk and loads it through the model, as a user would open a file.
  void loadSample() {
    const QString path = folder.filePath("sample.pnl");
    ASSERT_TRUE(writeTextFileAtomic(path, kLayoutText));
    ASSERT_TRUE(model.loadLayout(path));
  }
};

// Every successful layout edit sets the modified mark and saving clears it; refused edits leave it
// clear.
TEST_F(Panel, LayoutChangesMarkItModifiedAndSavingClearsTheMark) {
  EXPECT_FALSE(model.isModified());
  // addControl returns the new control's index, used by the edits below.
  const int index = model.addControl(PanelControl{ControlKind::Display, 1, QRect(0, 0, 50, 20), 3, "x", {}});
  EXPECT_TRUE(model.isModified());
  ASSERT_TRUE(model.saveLayout(folder.filePath("a.pnl")));
  EXPECT_FALSE(model.isModified());

  // The order matters: addPage makes page 2, which renamePage and removePage then use, and the
  // control goes last.
  const std::vector<std::function<bool()>> edits{
      [&] { return model.moveControl(index, QPoint(5, 5)); },
      [&] { return model.setTimeInterval(100); },
      [&] { return model.addPage("Two") > 0; },
      [&] { return model.renamePage(2, "2"); },
      [&] { return model.removePage(2); },
      [&] { return model.removeControl(index); },
  };
  for (const auto& edit : edits) {
    // Saving before each edit clears the mark, so each edit must set it on its own.
    model.saveLayout(folder.filePath("a.pnl"));
    EXPECT_TRUE(edit());
    EXPECT_TRUE(model.isModified());
  }
  model.saveLayout(folder.filePath("a.pnl"));
  // Refused edits return false: control 7 does not exist, the only page cannot go, interval 1 is
  // rejected, and page 3 does not exist, so addControl answers -1.
  EXPECT_FALSE(model.moveControl(7, QPoint()));
  EXPECT_FALSE(model.removePage(1));  // the last page stays
  EXPECT_FALSE(model.setTimeInterval(1));
  EXPECT_EQ(model.addControl(PanelControl{ControlKind::Lamp, 3, {}, 1, {}, {}}), -1);
  EXPECT_FALSE(model.isModified());
}

// The sample holds two controls on page 2; removing that page drops them, leaving 4, and the label
// on page 3 moves down to page 2.
TEST_F(Panel, RemovingAPageTakesItsControlsAndShiftsLaterOnes) {
  loadSample();
  model.addPage("Third");
  model.addControl(PanelControl{ControlKind::Label, 3, QRect(1, 1, 5, 5), 0, "on three", {}});
  ASSERT_TRUE(model.removePage(2));
  ASSERT_EQ(model.layout().controls.size(), 4);
  EXPECT_EQ(model.layout().controls.back().page, 2);
  EXPECT_EQ(model.layout().controls.back().caption, "on three");
}

// start reads the slots at once, then again each interval; stop leaves the last values shown.
TEST_F(Panel, RunModeReadsTheSlotsEveryIntervalAndEditModeStops) {
  loadSample();
  // A short interval so the wait for the next reading stays brief.
  model.setTimeInterval(10);
  store->setValue(7, Variant(true));
  store->setValue(8, Variant(12.5));
  model.start();
  EXPECT_EQ(model.mode(), 1);
  // Control 1 is the lamp on slot 7 and control 2 the display on slot 8, both read right at start.
  EXPECT_TRUE(model.lampLit(1));
  EXPECT_EQ(model.displayText(2), "12.5");

  store->setValue(8, Variant("next"));
  // qWaitFor processes events until the interval timer has read the new value.
  EXPECT_TRUE(QTest::qWaitFor([&] { return model.displayText(2) == "next"; }));

  model.stop();
  EXPECT_EQ(model.mode(), 0);
  store->setValue(8, Variant("unseen"));
  // After stop, 50 ms of events must not bring in the new value.
  QTest::qWait(50);
  EXPECT_EQ(model.displayText(2), "next");
}

// Pressing button 3 sets slot 7 to true; typing into input 4 writes slot 9 as text and sets its
// change flag.
TEST_F(Panel, ButtonsAndInputsWriteTheirSlots) {
  loadSample();
  EXPECT_TRUE(model.press(3));
  EXPECT_TRUE(store->value(7).rawBool());
  EXPECT_TRUE(model.input(4, "42"));
  EXPECT_EQ(store->value(9).toString(), "42");
  EXPECT_TRUE(store->changed(9));

  // A button value that does not parse, or a slot out of the store's range, makes press return
  // false.
  model.updateControl(3, PanelControl{ControlKind::Button, 2, QRect(0, 0, 9, 9), 7, "bad", "3,x"});
  EXPECT_FALSE(model.press(3));
  model.updateControl(3, PanelControl{ControlKind::Button, 2, QRect(0, 0, 9, 9), 500, "out of range", {}});
  EXPECT_FALSE(model.press(3));
}

// input keeps the type already held in the slot; an empty slot takes the typed text as is. A
// refused text leaves the slot unchanged and fills the error.
TEST_F(Panel, AnInputWritesInTheTypeItsSlotHoldsAndRefusesWhatDoesNotConvert) {
  loadSample();
  const struct {
    const char* what;
    Variant held;
    const char* typed;
    bool stored;
    Variant after;
  } cases[] = {
      {"empty slot takes the text", Variant(), "50", true, Variant(QStringLiteral("50"))},
      {"a double stays a double", Variant(80.0), "50", true, Variant(50.0)},
      {"a long stays a long", Variant(std::int32_t(3)), "7", true, Variant(std::int32_t(7))},
      {"a Boolean stays a Boolean", Variant(true), "False", true, Variant(false)},
      {"a text stays a text", Variant(QStringLiteral("x")), "50", true, Variant(QStringLiteral("50"))},
      {"not a number", Variant(80.0), "high", false, Variant(80.0)},
      {"too large for a long", Variant(std::int32_t(3)), "99999999999", false, Variant(std::int32_t(3))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store->setValue(9, c.held);
    QString error;
    EXPECT_EQ(model.input(4, QString::fromLatin1(c.typed), &error), c.stored);
    EXPECT_EQ(store->value(9).vartype(), c.after.vartype());
    EXPECT_EQ(store->value(9).toString(), c.after.toString());
    // The error text is empty exactly when the value was stored.
    EXPECT_EQ(error.isEmpty(), c.stored);
  }
}

// The window's input box shows slot 9, writes it on Return, and on a refused text shows a message
// box and shows the slot again.
TEST_F(Panel, TheInputBoxShowsItsSlotAndReportsARefusedText) {
  loadSample();
  test::ScriptedPrompts prompts;
  PanelWindow window(model);
  store->setValue(9, Variant(80.0));
  model.start();
  // The input box is on page 2, so that page must be shown before its widget exists.
  model.setPage(2);
  auto* box = qobject_cast<QLineEdit*>(window.controlWidget(4));
  ASSERT_NE(box, nullptr);
  // 80.0 is shown as "80", without decimals.
  EXPECT_EQ(box->text(), "80");

  // Replaces the whole box text with the typed characters and confirms with Return.
  const auto type = [&](const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
    QTest::keyClick(box, Qt::Key_Return);
  };
  type("50");
  // The slot held a double, so "50" is stored as a double.
  EXPECT_EQ(store->value(9).vartype(), Variant(50.0).vartype());
  EXPECT_EQ(store->value(9).toString(), "50");
  EXPECT_TRUE(prompts.records.empty());

  type("high");
  ASSERT_EQ(prompts.records.size(), 1u);
  // The message starts with inputRefused filled with the text and the slot number.
  EXPECT_TRUE(prompts.records[0].text.startsWith(engineTexts().inputRefused.arg("high", "9", QString())));
  EXPECT_EQ(store->value(9).toString(), "50");
  EXPECT_EQ(box->text(), "50") << "the box shows the slot again";
  model.stop();
}

// A failed load, whether from a bad file or a missing one, keeps all five controls of the layout
// already loaded.
TEST_F(Panel, ABrokenLayoutFileKeepsTheCurrentLayout) {
  loadSample();
  const QString path = folder.filePath("broken.pnl");
  // The control names page 9 while no page is declared, so parsing fails.
  writeTextFileAtomic(path, "Dialdeck 1\nlamp 9 0 0 1 1 0\n");
  QString error;
  EXPECT_FALSE(model.loadLayout(path, &error));
  EXPECT_FALSE(model.loadLayout(folder.filePath("missing.pnl")));
  EXPECT_EQ(model.layout().controls.size(), 5);
}

// The window makes widgets only for the current page, and buttons act only in run mode.
TEST_F(Panel, TheWindowShowsTheCurrentPageAndButtonsActInRunMode) {
  loadSample();
  PanelWindow window(model);
  EXPECT_NE(window.controlWidget(1), nullptr);
  // Button 3 is on page 2 while page 1 is shown, so it has no widget yet.
  EXPECT_EQ(window.controlWidget(3), nullptr);  // on page 2

  store->setValue(8, Variant("shown"));
  model.start();
  // start fills the display from slot 8 at once.
  EXPECT_EQ(static_cast<QLabel*>(window.controlWidget(2))->text(), "shown");

  model.setPage(2);
  auto* button = qobject_cast<QPushButton*>(window.controlWidget(3));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  button->click();
  EXPECT_TRUE(store->value(7).rawBool());

  model.stop();
  // In edit mode the button is disabled.
  EXPECT_FALSE(qobject_cast<QPushButton*>(window.controlWidget(3))->isEnabled());
}

// In edit mode, adding and setting up a control asks for its caption and then its slot through
// prompts; dragging with the mouse moves it.
TEST_F(Panel, EditModeAddsAndSetsUpControlsThroughPrompts) {
  PanelWindow window(model);
  test::ScriptedPrompts prompts;
  // The answers are used in order: caption first, then slot.
  prompts.inputs = {QString("Pressure"), QString("12")};
  window.addControlAt(int(ControlKind::Display), QPoint(30, 40));
  ASSERT_EQ(model.layout().controls.size(), 1);
  const PanelControl& added = model.layout().controls[0];
  EXPECT_EQ(added.caption, "Pressure");
  EXPECT_EQ(added.slot, 12);
  EXPECT_EQ(added.geometry.topLeft(), QPoint(30, 40));

  prompts.inputs = {QString("Renamed"), QString("twelve")};
  // A slot that is not a number brings a message box and leaves the whole control unchanged, even
  // the new caption.
  window.setUpControl(0);
  EXPECT_EQ(model.layout().controls[0].caption, "Pressure");  // a bad slot keeps the control
  EXPECT_EQ(prompts.records.back().kind, test::ScriptedPrompts::Record::Kind::MessageBox);

  QWidget* widget = window.controlWidget(0);
  auto send = [widget](QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &event);
  };
  // Press at (2,2) and release at (12,22) move the control by (10,20), from (30,40) to (40,60).
  send(QEvent::MouseButtonPress, {2, 2});
  send(QEvent::MouseMove, {12, 22});
  send(QEvent::MouseButtonRelease, {12, 22});
  EXPECT_EQ(model.layout().controls[0].geometry.topLeft(), QPoint(40, 60));
}

// Fixture giving a Dialdeck on its own store, with call() forwarding names and arguments to its
// automation entry.
class DialdeckObject : public ::testing::Test {
 protected:
  std::shared_ptr<VarsStore> store = std::make_shared<VarsStore>(QString(), 100, 50);
  Ref<Dialdeck> panel{new Dialdeck(store)};

  Variant call(QStringView name, CallKind kind, std::initializer_list<Variant> args = {}) {
    return panel->call(name, kind, args);
  }
};

// Visible follows Show and closing the window; Mode is read-only (438); TimeInterval and
// WindowState refuse values out of range with error 5.
TEST_F(DialdeckObject, MembersDriveTheWindowAndModel) {
  EXPECT_FALSE(call(u"Visible", CallKind::PropertyGet).toBool());
  call(u"Show", CallKind::Method);
  EXPECT_TRUE(call(u"Visible", CallKind::PropertyGet).toBool());
  panel->window().close();  // closing hides
  EXPECT_FALSE(call(u"Visible", CallKind::PropertyGet).toBool());

  call(u"PanelStart", CallKind::Method);
  EXPECT_EQ(call(u"Mode", CallKind::PropertyGet).toLong(), 1);
  call(u"PanelStop", CallKind::Method);
  EXPECT_EQ(call(u"Mode", CallKind::PropertyGet).toLong(), 0);
  EXPECT_EQ(errorOf([&] { call(u"Mode", CallKind::PropertyLet, {1}); }), 438);

  call(u"TimeInterval", CallKind::PropertyLet, {200});
  EXPECT_EQ(call(u"TimeInterval", CallKind::PropertyGet).toLong(), 200);
  EXPECT_EQ(errorOf([&] { call(u"TimeInterval", CallKind::PropertyLet, {0}); }), 5);
  EXPECT_EQ(errorOf([&] { call(u"WindowState", CallKind::PropertyLet, {7}); }), 5);
  call(u"WindowState", CallKind::PropertyLet, {2});
  EXPECT_EQ(call(u"WindowState", CallKind::PropertyGet).toLong(), 2);
  // The interval change above marks the layout modified.
  EXPECT_TRUE(call(u"IsModified", CallKind::PropertyGet).toBool());
}

// Execute words edit pages and controls. AddControl takes a layout line, and RenamePage takes an
// array of page number and name.
TEST_F(DialdeckObject, ExecuteWordsEditTheLayout) {
  call(u"Execute", CallKind::Method, {"AddPage", "Second"});
  call(u"Execute", CallKind::Method, {"AddControl", "lamp 2 10 10 100 20 4 \"Valve open\""});
  call(u"Execute", CallKind::Method, {"RenamePage", makeArray({Variant(2), Variant("Valves")})});
  call(u"Page", CallKind::PropertyLet, {2});
  EXPECT_EQ(call(u"Page", CallKind::PropertyGet).toLong(), 2);
  // Page numbers start at 1 but the pages list starts at 0, so page 2 is at(1).
  EXPECT_EQ(panel->model().layout().pages.at(1), "Valves");
  ASSERT_EQ(panel->model().layout().controls.size(), 1);
  EXPECT_EQ(panel->model().layout().controls[0].caption, "Valve open");

  store->setValue(4, Variant(true));
  // refresh reads the slots once without a start, so the lamp on slot 4 is lit.
  call(u"Execute", CallKind::Method, {"refresh"});
  EXPECT_TRUE(panel->model().lampLit(0));

  // Page 3 does not exist (9), "dial" is not a kind (5), and with one control RemoveControl 2 is
  // out of range (9).
  EXPECT_EQ(errorOf([&] { call(u"Page", CallKind::PropertyLet, {3}); }), 9);
  EXPECT_EQ(errorOf([&] { call(u"Execute", CallKind::Method, {"AddControl", "dial 1 0 0 1 1 0"}); }), 5);
  EXPECT_EQ(errorOf([&] { call(u"Execute", CallKind::Method, {"RemoveControl", 2}); }), 9);
  EXPECT_EQ(errorOf([&] { call(u"Execute", CallKind::Method, {"Launch"}); }), 5);
  // RemoveControl 1 succeeds with the single control, so Execute numbers controls from 1.
  call(u"Execute", CallKind::Method, {"RemoveControl", 1});
  call(u"Execute", CallKind::Method, {"Clear"});
  // Clear still leaves one page.
  EXPECT_EQ(panel->model().pageCount(), 1);
}

// SaveLayout and LoadLayout answer false on failure instead of raising, and a second Dialdeck
// reads back an equal layout.
TEST_F(DialdeckObject, LayoutFilesAnswerFalseOnFailure) {
  QTemporaryDir folder;
  const QString path = folder.filePath("project.pnl");
  call(u"Execute", CallKind::Method, {"AddControl", "display 1 0 0 80 20 3 Level"});
  EXPECT_TRUE(call(u"SaveLayout", CallKind::Method, {path}).toBool());
  EXPECT_FALSE(call(u"IsModified", CallKind::PropertyGet).toBool());
  EXPECT_FALSE(call(u"SaveLayout", CallKind::Method, {folder.filePath("no/such/folder/x.pnl")}).toBool());
  EXPECT_FALSE(call(u"LoadLayout", CallKind::Method, {folder.filePath("missing.pnl")}).toBool());

  Ref<Dialdeck> other(new Dialdeck(store));
  EXPECT_TRUE(other->call(u"LoadLayout", CallKind::Method, {path}).toBool());
  EXPECT_EQ(other->model().layout(), panel->model().layout());
}

}  // namespace
}  // namespace tarvix::engine
