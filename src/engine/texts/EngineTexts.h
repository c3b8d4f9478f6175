/*
 * Declares the texts the engine's windows show, with English defaults, and the two functions that
 * read and replace the one shared copy. Every window reads its texts through engineTexts, so a
 * replacement only reaches windows built after setEngineTexts has run.
 */
#pragma once

#include <QString>

namespace tarvix::engine {

// Every text the engine's own windows show (the script window, the operation
// panel and their questions). The engine knows no languages: the program
// hands in the localised texts before it makes the first window; until then
// the English ones below apply. "%1" marks where a value goes.
struct EngineTexts {
  // Script window.
  QString fileMenu = QStringLiteral("&File");
  // An "&" marks the access key of a menu entry, as in Qt menus; a translation may move it but
  // should keep one "&" per caption.
  QString save = QStringLiteral("&Save");
  QString saveAs = QStringLiteral("Save &As...");
  QString exit = QStringLiteral("E&xit");
  QString runBar = QStringLiteral("Run");
  QString start = QStringLiteral("Start");
  QString cycleRun = QStringLiteral("Cycle Run");
  QString stepOver = QStringLiteral("Step Over");
  QString pause = QStringLiteral("Pause");
  QString stop = QStringLiteral("Stop");
  QString endCycle = QStringLiteral("End Cycle");
  QString stepInto = QStringLiteral("Step Into");
  QString stepOut = QStringLiteral("Step Out");
  QString runToCursor = QStringLiteral("Run to Cursor");
  QString continueRun = QStringLiteral("Continue");
  QString toggleBreakpoint = QStringLiteral("Breakpoint");
  QString pauseOnError = QStringLiteral("Pause on Error");
  QString callStack = QStringLiteral("Call Stack");
  QString variables = QStringLiteral("Variables");
  QString watch = QStringLiteral("Watch");
  QString immediate = QStringLiteral("Immediate (?expression shows a value)");
  QString columnName = QStringLiteral("Name");
  QString columnType = QStringLiteral("Type");
  QString columnValue = QStringLiteral("Value");
  QString columnProcedure = QStringLiteral("Procedure");
  QString columnLine = QStringLiteral("Line");
  QString topLevelCode = QStringLiteral("(top level)");
  QString executedText = QStringLiteral("(Execute text)");
  QString newWatch = QStringLiteral("(type an expression to watch)");
  // Two values are inserted: %1 before "was not changed" and %2 after the colon; a translation
  // must keep both markers.
  QString valueRefused = QStringLiteral("%1 was not changed: %2");
  QString breakpointSettings = QStringLiteral("Breakpoint Settings...");
  // %1 is filled by the caller; without the marker the value would not appear in the title.
  QString breakpointTitle = QStringLiteral("Breakpoint on Line %1");
  QString breakpointCondition = QStringLiteral("Condition:");
  QString breakpointAlways = QStringLiteral("(empty: pause every time)");
  QString breakpointHitCount = QStringLiteral("Pause from hit:");
  QString breakpointEveryHit = QStringLiteral("every hit");
  // The leading and trailing spaces are part of the text and are shown as they stand.
  QString startProcedure = QStringLiteral(" Start procedure: ");
  QString output = QStringLiteral("Output");
  QString untitled = QStringLiteral("(Untitled)");
  QString saveAsTitle = QStringLiteral("Save Script As");
  // Qt file-dialog filter syntax: ";;" separates the entries and the patterns sit in brackets, so
  // a translation may change only the names.
  QString scriptFilter = QStringLiteral("Scripts (*.vbs *.vbe);;All files (*)");
  // %1 takes the target of the failed save; saveFailed below uses the same marker.
  QString saveAsFailed = QStringLiteral("The script could not be saved as %1.");
  QString saveFailed = QStringLiteral("The script could not be saved to %1.");
  QString errorLine = QStringLiteral("Line %1");
  QString moduleErrorLine = QStringLiteral("Module text line %1");
  // Three markers: %1, then %2 and %3 after "error".
  QString conditionFailed = QStringLiteral("Breakpoint condition %1 failed: error %2: %3");
  // %1 is the only marker in this long text.
  QString saveRefused = QStringLiteral(
      "The script was not saved to %1: the file holds bytes that would change when written as text (binary "
      "data, a legacy code page or mixed line ends). Save it under another name.");
  // Operation panel.
  QString panelTitle = QStringLiteral("Dialdeck");
  QString panelEditTitle = QStringLiteral("Dialdeck [Edit]");
  QString panelRun = QStringLiteral("Run");
  QString addPage = QStringLiteral("Add Page");
  QString pageTitleQuestion = QStringLiteral("Page title:");
  // %1 is filled in to make the default title offered for a new page.
  QString newPageTitle = QStringLiteral("Page %1");
  QString removePage = QStringLiteral("Remove Page");
  // %1 is filled with one of the control names below, such as label or lamp.
  QString addControl = QStringLiteral("Add %1");
  QString controlProperties = QStringLiteral("Properties...");
  QString removeControl = QStringLiteral("Remove");
  QString label = QStringLiteral("Label");
  QString lamp = QStringLiteral("Lamp");
  QString display = QStringLiteral("Value Display");
  QString button = QStringLiteral("Button");
  QString input = QStringLiteral("Input Field");
  QString captionQuestion = QStringLiteral("Caption:");
  QString slotQuestion = QStringLiteral("Vars slot number:");
  QString slotNotNumber = QStringLiteral("The slot must be a whole number.");
  QString buttonValueQuestion = QStringLiteral("Value written when pressed (type code, value):");
  // Three markers: %1 inside the quotes, %2 inside "Vars( )" and %3 after the colon.
  QString inputRefused = QStringLiteral("\"%1\" was not stored in Vars(%2): %3");
};

// Returns a reference to the shared copy; a later setEngineTexts changes what that reference
// shows.
const EngineTexts& engineTexts();
// Copies every field at once, so texts a program leaves unset keep the English defaults from a
// default-built struct.
void setEngineTexts(const EngineTexts& texts);

}  // namespace tarvix::engine
