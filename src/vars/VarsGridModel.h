#pragma once

// Before any Qt header that brings the "slots" keyword macro.
#include "dispatch/DispatchClass.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "vars/VarsBookmarks.h"

namespace tarvix {

namespace engine {
class DataStoreLink;
}

// The Vars editor's grid: one row per slot (row r is slot r + 1) with the
// columns number, value text, type code, marks, help text and macro text.
// The model keeps the texts of the last refresh and asks the store only for
// the rows it is told to refresh, so a refresh costs what the window shows,
// not what the store holds. Odd slots are tinted by their group.
class VarsGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column : int { Number, Value, Type, Marks, Help, Macro, ColumnCount };
  static constexpr int kBreakPointBit = 8;

  VarsGridModel(Ref<engine::DataStoreLink> link, int slotCount, int firstGroupCount, QObject* parent = nullptr);
  ~VarsGridModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  int slotCount() const { return int(rows_.size()); }
  int secondGroupStart() const { return firstGroupCount_ + 1; }
  QString text(int slot, int column) const;

  // Reads the slots first .. last from the store, one command each, calling
  // keepGoing after every slot and stopping when it says no. A slot the store
  // fails on keeps its old texts. The view hears only of rows whose texts
  // changed, cell by cell after the pass, so an unchanged grid is not
  // redrawn and nothing is drawn while the pass runs.
  // Returns the number of slots read.
  int refresh(int first, int last, const std::function<bool()>& keepGoing = {});

  const VarsBookmarks& bookmarks() const { return bookmarks_; }
  void toggleBookmark(int slot);
  void clearBookmarks();

 private:
  struct RowTexts {
    QString value;
    QString type;
    QString help;
    QString macro;
    int attribute = 0;
  };
  // Reads a slot into its row; a bit (1 << column) for each cell that changed.
  unsigned readRow(int slot);
  QString marks(int slot) const;
  void marksChanged(int first, int last);

  Ref<engine::DataStoreLink> link_;
  int firstGroupCount_;
  std::vector<RowTexts> rows_;
  VarsBookmarks bookmarks_;
};

}  // namespace tarvix
