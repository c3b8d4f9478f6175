/*
 * Builds a frameless, always-on-top splash frame holding the application icon, an enlarged bold
 * title and a caption, and shows it centred on the primary screen. showNow installs the frame as
 * an event filter on the whole application, so eventFilter sees every object's Show event. When a
 * top-level dialog appears while the splash is visible, the filter is removed and the splash
 * closes.
 */
#include "app/windows/frmSplash.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "lang/windows/LocalizeForm.h"

namespace tarvix {

namespace {

constexpr int kPictureSize = 64;

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  auto* picture = new QLabel(this);
  QIcon icon = QApplication::windowIcon();
  // Without an application icon the style's computer icon is drawn, so the picture is never empty.
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  picture->setPixmap(icon.pixmap(kPictureSize, kPictureSize));
  picture->setAlignment(Qt::AlignCenter);
  auto* title = new QLabel(QStringLiteral("Tarvix"), this);
  QFont large = title->font();
  large.setPointSizeF(large.pointSizeF() * 2);
  large.setBold(true);
  auto* caption = new QLabel(QStringLiteral("Starting Tarvix...#10000"), this);
  caption->setAlignment(Qt::AlignCenter);
  title->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(32, 24, 32, 24);
  layout->addWidget(picture);
  layout->addWidget(title);
  layout->addWidget(caption);
  LocalizeForm(this);
  title->setFont(large);
}

void frmSplash::showNow() {
  adjustSize();
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  show();
  qApp->installEventFilter(this);
  // Lets the frame paint now, before start-up work keeps the event loop busy.
  QApplication::processEvents();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && isVisible()) {
    if (const auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
      qApp->removeEventFilter(this);
      close();
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace tarvix
