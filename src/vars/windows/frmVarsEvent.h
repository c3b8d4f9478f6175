#pragma once

#include <QWidget>
#include <memory>

#include "vars/VarsWindowLayouts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tarvix {

class BindingGridView;
class Project;
class VarsEventEditor;

// The Vars event handler window: the handler file chosen from the project's
// scripts (or "(None)") and the bindings of variable numbers to handler
// procedures. OK installs the dispatcher and keeps the bindings; Close (and
// the close box) drops the edits and puts back the project's changed flag.
// The main window makes one on first use; it ends when it is closed, and
// closes itself, applying nothing, when a project is opened or made new.
class frmVarsEvent : public QWidget {
  Q_OBJECT

 public:
  explicit frmVarsEvent(Project& project, QWidget* owner = nullptr);
  ~frmVarsEvent() override;

  void addBinding();
  void deleteBinding();
  void okClicked();
  void closeClicked();
  const VarsEventEditor& editor() const { return *editor_; }

  QLabel* lblScript = nullptr;
  QComboBox* cmbScript = nullptr;
  QGroupBox* fraEvent = nullptr;
  BindingGridView* grdEvent = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdClose = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildControls();
  void placeAtLoad();
  void applyLayout();
  bool handlerFileSelected() const;

  std::unique_ptr<VarsEventEditor> editor_;
  VarsEventLayout layout_;
  bool finished_ = false;
};

}  // namespace tarvix
