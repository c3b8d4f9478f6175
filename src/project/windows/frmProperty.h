#pragma once

#include <QDialog>

#include "project/PropertiesForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvix {

class CheckedLineEdit;
class Project;
class frmReference;

// "Project Properties": the project's options. Opened modally from the File
// menu; OK stores what changed (see PropertiesForm) and tells the project
// that the shutdown watch may have changed. While the model file is open in
// its editor ("Edit..."), the dialog cannot be closed.
class frmProperty : public QDialog {
  Q_OBJECT

 public:
  explicit frmProperty(Project& project, QWidget* owner = nullptr);
  ~frmProperty() override;

  bool isEditingModel() const { return editingModel_; }

  QCheckBox* chkShutdown;
  CheckedLineEdit* txtVarsID;
  CheckedLineEdit* txtShutdownDelay;
  QCheckBox* chkTaskDelay;
  CheckedLineEdit* txtTaskDelay;
  QCheckBox* chkSaveHelp;
  QCheckBox* chkQdb;
  QPushButton* cmdReferObject;
  QCheckBox* chkPreload;
  QLineEdit* txtPreCRDFile;
  QPushButton* cmdRefer;
  QPushButton* cmdEdit;
  QCheckBox* chkPriority;
  QComboBox* cmbPriority;
  QCheckBox* chkData;
  CheckedLineEdit* txtDataSize[2];
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  frmReference* reference;

 public slots:
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildLayout();
  void showForm(const PropertiesForm& form);
  PropertiesForm form() const;
  void applyEnablingRules();
  void chooseModelFile();
  void editModelFile();
  void accept() override;
  bool refusedWhileEditing();

  Project& project_;
  bool editingModel_ = false;
};

}  // namespace tarvix
