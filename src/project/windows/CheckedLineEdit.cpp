#include "project/windows/CheckedLineEdit.h"

#include <QTimer>

namespace tarvix {

void CheckedLineEdit::reclaimFocus() {
  setFocus(Qt::OtherFocusReason);
  selectAll();
}

void CheckedLineEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Leaving the window (another application, a message box) is no leaving
  // of the box.
  if (!window()->isActiveWindow() || isAccepted()) return;
  QTimer::singleShot(0, this, &CheckedLineEdit::reclaimFocus);
}

}  // namespace tarvix
