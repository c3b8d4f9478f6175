#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace tarvix {

// The main window's one notification-area icon. Adding it twice keeps one
// icon; a double click or the pop-up menu's "&Show Tarvix" asks for the window
// back. The window hides to the icon only while desktopHasTray() says the
// desktop has a notification area; otherwise it is minimised instead, so the
// task bar still reaches it.
class TrayIcon : public QObject {
  Q_OBJECT

 public:
  explicit TrayIcon(QWidget* window);
  ~TrayIcon() override;

  // The window's icon and the tip (at most 63 characters shown).
  void AddTrayIcon(const QString& tip);
  void DeleteTrayIcon();
  bool isPresent() const { return icon_ != nullptr; }
  // Whether the desktop shows notification-area icons now.
  std::function<bool()> desktopHasTray = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  QSystemTrayIcon* icon() const { return icon_.get(); }
  QMenu* mnuPopup() const { return menu_.get(); }

 signals:
  void restoreRequested();

 private:
  QWidget* window_;
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace tarvix
