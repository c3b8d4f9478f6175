#pragma once

#include <QFrame>

namespace tarvix {

// The window shown while the program starts: a fixed frame without caption
// buttons, centred on the screen, with the program's picture and text 10000.
class frmSplash : public QFrame {
  Q_OBJECT

 public:
  explicit frmSplash(QWidget* parent = nullptr);

  // Shows the window and lets it paint once, without waiting for anything.
  // It closes itself as soon as any dialog (a message, a question, a file
  // dialog) opens, so that it never covers one.
  void showNow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tarvix
