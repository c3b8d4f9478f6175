#include "mainwindow/windows/TrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWidget>

#include "lang/modLocale.h"

namespace tarvix {

namespace {

constexpr int kShowText = 2075;
constexpr int kTipLength = 63;

}  // namespace

TrayIcon::TrayIcon(QWidget* window) : QObject(window), window_(window), menu_(std::make_unique<QMenu>()) {
  menu_->setObjectName(QStringLiteral("mnuPopup"));
  connect(menu_->addAction(LStr(kShowText)), &QAction::triggered, this, &TrayIcon::restoreRequested);
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::AddTrayIcon(const QString& tip) {
  if (icon_) return;
  QIcon picture = window_->windowIcon();
  if (picture.isNull()) picture = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
  icon_ = std::make_unique<QSystemTrayIcon>(picture);
  icon_->setToolTip(tip.left(kTipLength));
  icon_->setContextMenu(menu_.get());
  connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) emit restoreRequested();
  });
  icon_->show();
}

// The icon may be the sender of the signal that removes it.
void TrayIcon::DeleteTrayIcon() {
  if (!icon_) return;
  icon_->hide();
  icon_.release()->deleteLater();
}

}  // namespace tarvix
