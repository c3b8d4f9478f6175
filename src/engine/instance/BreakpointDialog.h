#pragma once

#include <QDialog>

#include "engine/language/Breakpoints.h"

class QLineEdit;
class QSpinBox;

namespace tarvix::engine {

// Edits the condition and the hit count of the breakpoint on one line. OK
// sets the breakpoint (adding it when the line had none); Cancel changes
// nothing.
class BreakpointDialog final : public QDialog {
  Q_OBJECT

 public:
  BreakpointDialog(int line, const script::Breakpoint& current, QWidget* parent = nullptr);

  QLineEdit* conditionEdit() const { return condition_; }
  QSpinBox* hitCountBox() const { return hitCount_; }
  // The breakpoint as the dialog now describes it.
  script::Breakpoint breakpoint() const;

 private:
  QLineEdit* condition_;
  QSpinBox* hitCount_;
};

}  // namespace tarvix::engine
