#pragma once

#include <QTableView>

class QMenu;

namespace tarvix {

class ScriptList;

// The script list's grid: whole rows selected as one range, the list's
// current row (where the selection started) and the range's other end kept
// in step with the model both ways, files dropped on it, Enter and double
// click on a row, and the pop-up that copies a file name (column 1 only).
class ScriptGrid : public QTableView {
  Q_OBJECT

 public:
  explicit ScriptGrid(ScriptList& scripts, QWidget* parent = nullptr);

  QMenu* popupMenu() const { return popup_; }
  // The rows on screen, first and last; -1 when none.
  std::pair<int, int> visibleRows() const;
  // Copies the text of the cell where the pop-up was last asked for.
  void copyFileName();

 signals:
  void rowActivated();  // double click or Enter
  void filesDropped(const QStringList& paths);
  void clicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void selectionToModel();
  void selectionFromModel();

  ScriptList& scripts_;
  QMenu* popup_;
  QModelIndex popupCell_;
  bool syncing_ = false;
};

}  // namespace tarvix
