#pragma once

// Before any Qt header that brings the "slots" keyword macro.
#include "dispatch/DispatchClass.h"

#include <QAbstractTableModel>
#include <functional>

#include "project/VarsEventBindings.h"

namespace tarvix {

// The event window's binding grid over the working list: one row per
// binding, column 0 the variable number, column 1 the handler procedure.
// An edit of column 0 is refused unless its text is a number (an empty cell
// is refused too); column 1 takes any text. An accepted edit goes straight
// into the binding of its row.
class VarsBindingModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column : int { VarsId, Handler, ColumnCount };

  explicit VarsBindingModel(EventSettingList& bindings, QObject* parent = nullptr);

  static bool acceptsEdit(int column, const QString& text);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // A new binding with both texts empty at the end.
  void appendBinding();
  void removeBinding(int row);
  // Runs a change that replaces the whole list, telling the views.
  void replaceList(const std::function<void()>& change);

 private:
  EventSettingList& bindings_;
};

}  // namespace tarvix
