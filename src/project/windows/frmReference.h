#pragma once

#include <QDialog>

#include "project/UserObjectEditor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvix {

// "Object Reference": edits the project's user-shared object definitions in
// a working list (see UserObjectEditor). The properties dialog loads it,
// shows it with "Refer..." and takes the list on its OK.
class frmReference : public QDialog {
  Q_OBJECT

 public:
  explicit frmReference(QWidget* owner = nullptr);

  bool LoadListObject(const UserObjectList& definitions);
  // The edited list; on failure the user is told and std::nullopt comes back.
  std::optional<UserObjectList> SaveListObject();
  bool Update() const { return editor_.Update(); }
  const UserObjectEditor& editor() const { return editor_; }

  QLineEdit* txtUserName;
  QLineEdit* txtCreateString;
  QLineEdit* txtDescription;
  QCheckBox* chkAddToolMenu;
  QTreeWidget* lstObject;
  QPushButton* cmdAdd;
  QPushButton* cmdRemove;
  QPushButton* cmdOK;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void fillList();
  void addItem();
  void removeItem();
  void itemTicked(QTreeWidgetItem* item);
  void selectionMoved();
  void sizeColumns();

  UserObjectEditor editor_;
  bool filling_ = false;
};

}  // namespace tarvix
