#pragma once

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvix {

class MacroEditor;
class Project;
struct clsMacroSetting;

// The macro editor: a fixed modal dialog over copies of the project's
// twenty macro slots. The main window opens it from "Register..." in its
// Macro menu and on its macro tool bar:
//
//   frmMacroEdit editor(project, mainWindow);
//   editor.exec();   // Accepted after OK
//
// Only OK writes the slots back into the project, gives the macro buttons
// the tool hints of the enabled slots (Project::macroToolTipsChanged) and
// marks the project modified. "Clear All" asks first and empties the
// working copies only; Cancel, Esc and the close box drop them.
class frmMacroEdit : public QDialog {
  Q_OBJECT

 public:
  explicit frmMacroEdit(Project& project, QWidget* owner = nullptr);
  ~frmMacroEdit() override;

  void clearShown();
  void clearAll();
  void okClicked();
  const MacroEditor& editor() const { return *editor_; }

  QComboBox* cmbMacro = nullptr;
  QCheckBox* chkEnabled = nullptr;
  QComboBox* cmbFileName = nullptr;
  QLineEdit* txtStartup = nullptr;
  QLineEdit* txtToolHint = nullptr;
  QPushButton* cmdClear = nullptr;     // cmdClear(0)
  QPushButton* cmdClearAll = nullptr;  // cmdClear(1)
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void buildControls();
  void ShowMacro();
  clsMacroSetting fields() const;
  void FillMacroList(int position);
  void macroChosen(int position);

  Project& project_;
  std::unique_ptr<MacroEditor> editor_;
  bool filling_ = false;
};

}  // namespace tarvix
