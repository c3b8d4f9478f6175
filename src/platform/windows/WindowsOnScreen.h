#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

namespace tarvix {

// Where a window goes so that all of it, its frame included, lies inside the
// screen's available area (the area that panels and docks leave): a window
// larger than the area is made smaller, one that reaches past an edge is
// moved back. A window that already fits keeps its place.
// window: the client area; frame: the frame's widths around it.
QRect FitInside(const QRect& window, const QMargins& frame, const QRect& available);

// Keeps every top-level window of the application inside the available area
// of its screen as it is shown, whether it comes up at a place remembered
// from an earlier run or at its first showing (centred on the screen). One lives
// for the main window's lifetime:
//
//   WindowsOnScreen keeper;   // installs itself on the application
class WindowsOnScreen : public QObject {
  Q_OBJECT

 public:
  explicit WindowsOnScreen(QObject* parent = nullptr);
  ~WindowsOnScreen() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tarvix
