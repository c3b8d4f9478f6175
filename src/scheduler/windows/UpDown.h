#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tarvix {

// An up-down control bound to a number box: its arrows step the box's whole
// number by one within a range. A box that holds no number steps from the
// range's lower end.
class UpDown : public QWidget {
  Q_OBJECT

 public:
  UpDown(QLineEdit* buddy, qint32 minimum, qint32 maximum, QWidget* parent = nullptr);

  void stepBy(int steps);
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 private:
  QLineEdit* buddy_;
  qint32 minimum_;
  qint32 maximum_;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace tarvix
