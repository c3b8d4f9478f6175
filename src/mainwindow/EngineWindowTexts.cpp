/*
 * Builds engine::EngineTexts with its built-in texts, overrides each field with a numbered
 * resource text from 16000 onwards, and hands the result to engine::setEngineTexts. Only the order
 * of the fields array ties each field to its number, so inserting a field in the middle shifts
 * every later one onto the wrong text. A new field belongs at the end with the next number.
 */
#include "mainwindow/EngineWindowTexts.h"

#include <QRegularExpression>

#include "engine/texts/EngineTexts.h"
#include "lang/modLocale.h"

namespace tarvix {

namespace {

// Resource texts carry "%1%", "%2%", ... where the engine's texts carry "%1", "%2", ...
QString withArgument(int number) {
  // Static, so the pattern is built once. Only single-digit markers are rewritten: "Line %1% of
  // %2%" becomes "Line %1 of %2".
  static const QRegularExpression marker(QStringLiteral("%([1-9])%"));
  return LStr(number).replace(marker, QStringLiteral("%\\1"));
}

}  // namespace

void LocalizeEngineWindows() {
  engine::EngineTexts texts;
  QString* const fields[] = {
      &texts.fileMenu,        &texts.save,           &texts.saveAs,         &texts.exit,
      &texts.runBar,          &texts.start,          &texts.cycleRun,       &texts.stepOver,
      &texts.pause,           &texts.stop,           &texts.endCycle,       &texts.startProcedure,
      &texts.output,          &texts.untitled,       &texts.saveAsTitle,    &texts.scriptFilter,
      &texts.saveAsFailed,    &texts.saveFailed,     &texts.errorLine,      &texts.moduleErrorLine,
      &texts.panelTitle,      &texts.panelEditTitle, &texts.panelRun,       &texts.addPage,
      &texts.pageTitleQuestion, &texts.newPageTitle, &texts.removePage,     &texts.addControl,
      &texts.controlProperties, &texts.removeControl, &texts.label,         &texts.lamp,
      &texts.display,         &texts.button,         &texts.input,          &texts.captionQuestion,
      &texts.slotQuestion,    &texts.slotNotNumber,  &texts.buttonValueQuestion, &texts.inputRefused,
      &texts.saveRefused,     &texts.conditionFailed, &texts.stepInto,       &texts.stepOut,
      &texts.runToCursor,     &texts.continueRun,    &texts.toggleBreakpoint, &texts.pauseOnError,
      &texts.callStack,       &texts.variables,      &texts.watch,          &texts.immediate,
      &texts.columnName,      &texts.columnType,     &texts.columnValue,    &texts.columnProcedure,
      &texts.columnLine,      &texts.topLevelCode,   &texts.executedText,   &texts.newWatch,
      &texts.valueRefused,    &texts.breakpointSettings, &texts.breakpointTitle, &texts.breakpointCondition,
      &texts.breakpointAlways, &texts.breakpointHitCount, &texts.breakpointEveryHit,
  };
  // Texts 16000 onwards, in the order above; a missing text keeps English.
  int number = 16000;
  // fileMenu takes 16000 and save 16001; breakpointEveryHit, the 67th field, takes 16066.
  for (QString* field : fields) {
    const QString text = withArgument(number++);
    // An empty text counts as missing, so the field keeps its built-in text.
    if (!text.isEmpty()) *field = text;
  }
  // Handed over only after every field has been set, in one call.
  engine::setEngineTexts(texts);
}

}  // namespace tarvix
