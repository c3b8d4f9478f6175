#pragma once

#include <QObject>
#include <memory>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace tarvix {

// The main window's one notification-area icon. Adding it twice keeps one
// icon; a double click or the pop-up menu's "&Show Tarvix" asks for the window
// back. A desktop without a notification area shows nothing, and the window
// is hidden all the same (a second start brings it forward).
class TrayIcon : public QObject {
  Q_OBJECT

 public:
  explicit TrayIcon(QWidget* window);
  ~TrayIcon() override;

  // The window's icon and the tip (at most 63 characters shown).
  void AddTrayIcon(const QString& tip);
  void DeleteTrayIcon();
  bool isPresent() const { return icon_ != nullptr; }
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
