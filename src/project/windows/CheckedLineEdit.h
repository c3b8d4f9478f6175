#pragma once

#include <QLineEdit>
#include <functional>

namespace tarvix {

// A number box that checks its text when the focus leaves it and keeps the
// focus (the text selected) while the text is refused.
class CheckedLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  using Check = std::function<bool(const QString&)>;
  CheckedLineEdit(Check check, QWidget* parent = nullptr) : QLineEdit(parent), check_(std::move(check)) {}

  bool isAccepted() const { return !isEnabled() || check_(text()); }
  // Puts the focus back and selects the text.
  void reclaimFocus();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Check check_;
};

}  // namespace tarvix
