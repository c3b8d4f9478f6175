/*
 * Overrides the engine's built-in window texts with localized resource texts. It starts from a
 * default EngineTexts, walks its fields in a fixed order while taking consecutive resource
 * numbers, and hands the finished set to the engine in one call. withArgument rewrites each
 * resource text's placeholder into the form the engine substitutes.
 */
#include "ui/EngineWindowTexts.h"

#include "engine/texts/EngineTexts.h"
#include "ui/modLocale.h"

namespace tarvix {

namespace {

// Resource texts carry "%1%" where the engine's texts carry "%1".
QString withArgument(int number) { return LStr(number).replace(QStringLiteral("%1%"), QStringLiteral("%1")); }

}  // namespace

void LocalizeEngineWindows() {
  engine::EngineTexts texts;
  // The position in this array is the mapping, so inserting a field shifts every later text
  // number: the 40 fields take 16000 to 16039, with fileMenu at 16000 and saveRefused at 16039.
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
      &texts.slotQuestion,    &texts.slotNotNumber,  &texts.buttonValueQuestion, &texts.saveRefused,
  };
  // Texts 16000 onwards, in the order above; a missing text keeps English.
  int number = 16000;
  for (QString* field : fields) {
    // The number advances even when the text is empty, so a missing resource does not shift the
    // texts of the fields after it.
    const QString text = withArgument(number++);
    if (!text.isEmpty()) *field = text;
  }
  engine::setEngineTexts(texts);
}

}  // namespace tarvix
