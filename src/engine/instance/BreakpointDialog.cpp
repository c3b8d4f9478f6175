/*
 * A modal form with a condition field and a hit-count box, both filled from the breakpoint it is
 * given. OK and Cancel close it through accept and reject, and breakpoint() reads back what the
 * fields hold at that moment.
 */
#include "engine/instance/BreakpointDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "engine/texts/EngineTexts.h"

namespace tarvix::engine {

BreakpointDialog::BreakpointDialog(int line, const script::Breakpoint& current, QWidget* parent)
    : QDialog(parent), condition_(new QLineEdit(current.condition)), hitCount_(new QSpinBox) {
  const EngineTexts& texts = engineTexts();
  setWindowTitle(texts.breakpointTitle.arg(line));
  condition_->setPlaceholderText(texts.breakpointAlways);
  // Makes the field wide enough for the whole placeholder text plus 40 pixels.
  condition_->setMinimumWidth(condition_->fontMetrics().horizontalAdvance(texts.breakpointAlways) + 40);
  // 0 and 1 both pause on every pass; the box shows 0 as "every hit".
  hitCount_->setRange(0, 1'000'000);
  // The text is shown in place of the minimum value, 0.
  hitCount_->setSpecialValueText(texts.breakpointEveryHit);
  hitCount_->setValue(current.hitCount);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout(this);
  form->addRow(texts.breakpointCondition, condition_);
  form->addRow(texts.breakpointHitCount, hitCount_);
  form->addRow(buttons);
}

script::Breakpoint BreakpointDialog::breakpoint() const {
  script::Breakpoint point;
  // Trimmed, so a condition of nothing but spaces comes back empty.
  point.condition = condition_->text().trimmed();
  point.hitCount = hitCount_->value();
  return point;
}

}  // namespace tarvix::engine
