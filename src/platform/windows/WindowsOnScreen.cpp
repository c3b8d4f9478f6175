#include "platform/windows/WindowsOnScreen.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace tarvix {

namespace {

// Before the window manager has framed a window, its frame is not known yet:
// on a desktop a title bar and thin borders are assumed. Platforms without a
// window manager (offscreen, framebuffers) draw no frame.
QMargins frameOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  if (frame != client)
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
  const QString platform = QGuiApplication::platformName();
  if (platform != u"xcb" && !platform.startsWith(u"wayland")) return {};
  const int border = 4;
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border;
  return {border, title, border, border};
}

bool isPlacedWindow(const QWidget& widget) {
  if (!widget.isWindow()) return false;
  switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool: return true;
    default: return false;  // pop-ups, tool-tips, splash and the desktop place themselves
  }
}

}  // namespace

QRect FitInside(const QRect& window, const QMargins& frame, const QRect& available) {
  if (available.isEmpty()) return window;
  const QRect inner = available.marginsRemoved(frame);
  QRect fitted(window.topLeft(), window.size().boundedTo(inner.size()));
  fitted.moveLeft(std::clamp(fitted.left(), inner.left(), inner.right() + 1 - fitted.width()));
  fitted.moveTop(std::clamp(fitted.top(), inner.top(), inner.bottom() + 1 - fitted.height()));
  return fitted;
}

WindowsOnScreen::WindowsOnScreen(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

WindowsOnScreen::~WindowsOnScreen() { qApp->removeEventFilter(this); }

bool WindowsOnScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto* window = static_cast<QWidget*>(watched);
  if (!isPlacedWindow(*window) || window->isMaximized() || window->isFullScreen()) return false;
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return false;
  QRect wanted = window->geometry();
  // A window nobody placed yet would be placed by the window manager, which
  // may put it partly off the screen: it comes up centred instead.
  if (!window->testAttribute(Qt::WA_Moved)) wanted.moveCenter(screen->availableGeometry().center());
  const QRect fitted = FitInside(wanted, frameOf(*window), screen->availableGeometry());
  if (fitted != window->geometry()) window->setGeometry(fitted);
  return false;
}

}  // namespace tarvix
