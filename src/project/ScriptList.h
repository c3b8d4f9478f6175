#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <array>
#include <map>

#include "engine/instance/IxoScript.h"

namespace tarvix {

// The script list: one row per hosted script, and the script collection of
// their engine instances. A row keeps its instance number (the key of its
// instance in the collection, "#" and the number); instance numbers are given
// by the project and never reused, so after a release they are no longer the
// row numbers. Rows are 0-based here; column 0 shows 1-based row numbers.
//
// The list's selection (the current row and the other end of the selected
// range, either may be the larger) lives here too, because the Edit commands
// act on it; the window mirrors it.
class ScriptList : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column : int { Number, File, Startup, State, Value, Checked, Locked, ColumnCount };

  explicit ScriptList(QObject* parent = nullptr);
  ~ScriptList() override;

  static QString IndexKey(qint32 instanceNumber);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  int count() const { return static_cast<int>(rows_.size()); }
  QString text(int row, int column) const;
  void setText(int row, int column, const QString& text);
  // A Checked or Locked cell read back as a Boolean (false when unreadable).
  bool flag(int row, int column) const;
  qint32 instanceNumber(int row) const;

  // The instance of a row (-1: the current row), or nullptr.
  engine::IxoScript* GetRowScript(int row) const;
  // The instance of the first row whose column 1 is exactly the path, or nullptr.
  engine::IxoScript* GetIxoScript(const QString& path) const;
  // The row of an instance, or -1.
  int rowOf(const engine::IxoScript* script) const;

  // The script collection, in the order the instances were added.
  const std::map<qint32, Ref<engine::IxoScript>>& instances() const { return instances_; }
  void insertInstance(qint32 number, Ref<engine::IxoScript> script);
  void removeInstance(qint32 number);

  // Appends the instance's row (file path relative to the project file,
  // start procedure, flags), makes it current, sorts the rows by columns 1
  // to 6 as text without letter case and renumbers them. The instance must
  // already be in the collection under the number.
  bool AddScriptRow(engine::IxoScript& script, bool checked, qint32 number, const QString& settingPath);
  void RenumberIndex();
  // Rows added from beginAdding() to endAdding() (an open adds thousands)
  // are appended as they come, then sorted, renumbered and selected once, as
  // one AddScriptRow after another would have left them.
  void beginAdding();
  void endAdding();
  // Removes a row and its instance.
  void removeScriptRow(int row);
  // No rows, no instances.
  void clear();
  // Marks the script whose column 1 is exactly the path as the event script
  // (its start procedure locked) and takes any dispatcher text and mark from
  // every other one. False when an instance call failed.
  bool SetEventScript(const QString& path);

  int currentRow() const { return current_; }
  int selectionEnd() const { return selectionEnd_; }
  void setSelection(int current, int selectionEnd);
  // The selected rows from the current row towards the other end.
  QList<int> selectedRows() const;

 signals:
  void selectionChanged();

 private:
  struct Row {
    qint32 instanceNumber = 0;
    std::array<QString, ColumnCount> cells;
  };
  static bool sortsBefore(const Row& a, const Row& b);
  int placeNewRow(Row row);

  std::vector<Row> rows_;
  std::map<qint32, Ref<engine::IxoScript>> instances_;
  int current_ = -1;
  int selectionEnd_ = -1;
  bool adding_ = false;
  qint32 lastAdded_ = 0;  // while adding: the instance number of the last row added
};

}  // namespace tarvix
