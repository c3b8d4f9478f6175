/*
 * A pair of stacked, auto-repeating arrow buttons without margins. Each click calls stepBy with +1
 * or −1, which rewrites the buddy line edit's text.
 */
#include "scheduler/windows/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvix {

UpDown::UpDown(QLineEdit* buddy, qint32 minimum, qint32 maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum) {
  const auto makeArrow = [this](Qt::ArrowType arrow, int steps) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // No focus, so clicking an arrow leaves the focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    connect(button, &QToolButton::clicked, this, [this, steps] { stepBy(steps); });
    return button;
  };
  up_ = makeArrow(Qt::UpArrow, 1);
  down_ = makeArrow(Qt::DownArrow, -1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up_);
  layout->addWidget(down_);
}

void UpDown::stepBy(int steps) {
  bool ok = false;
  const qint64 current = buddy_->text().trimmed().toLongLong(&ok);
  // Text that is not a number goes to the minimum, and the result is clamped. For example, with a
  // range of 1..99, "99" stepped up stays 99. The step is done in qint64, so adding one past the
  // qint32 bounds cannot overflow.
  const qint64 next = ok ? current + steps : minimum_;
  buddy_->setText(QString::number(std::clamp<qint64>(next, minimum_, maximum_)));
}

}  // namespace tarvix
