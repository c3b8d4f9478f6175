#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "project/UserObjectList.h"

namespace tarvix {

// The working list of the object-reference editor: the project's user-shared
// object definitions as the user adds, removes and ticks them. Nothing
// reaches the project until SaveListObject.
class UserObjectEditor {
 public:
  struct Item {
    QString userName;
    QString createString;
    QString description;
    bool checked = false;
    bool locked = false;
    bool addToMenu = false;
    ObjectRef object;
    bool isDefault = false;  // the "Qdb" item offered for an empty list
  };

  // Fills the list from the definitions; an empty list offers the default
  // "Qdb" item (class "IxoSQL.IxoSQLEngine", locked, not ticked).
  bool LoadListObject(const UserObjectList& definitions);
  // 0 when added, else the number of the text that says why not (239 a name
  // is empty, 240 the shared name is taken).
  int add(const QString& userName, const QString& createString, const QString& description, bool addToMenu);
  // False for a locked item (or no such item).
  bool remove(int index);
  void setChecked(int index, bool checked);
  bool canRemove(int index) const;
  // True once an item was added, removed, ticked or unticked since loading.
  bool Update() const { return update_; }
  const std::vector<Item>& items() const { return items_; }
  // A new list in the editor's order; std::nullopt when it cannot be built.
  std::optional<UserObjectList> SaveListObject() const;

 private:
  bool hasName(const QString& userName) const;

  std::vector<Item> items_;
  bool update_ = false;
};

}  // namespace tarvix
