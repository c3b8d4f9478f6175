#pragma once

#include <QDialog>

#include "mainwindow/AppSettings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarvix {

// "Option": the seven application options, shown modally over the main
// window. OK copies every value back, also those of disabled controls; the
// file is written only at shutdown. Cancel changes nothing.
class frmOption : public QDialog {
  Q_OBJECT

 public:
  frmOption(AppOptions& options, QWidget* owner = nullptr);

  QCheckBox* chkOpenPrj;
  QLineEdit* txtPrjFile;
  QPushButton* cmdRefer;
  QCheckBox* chkScheduler;
  QCheckBox* chkTaskTray;
  QCheckBox* chkMinimize;
  QCheckBox* chkLoadHelp;
  QCheckBox* chkPanelx;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 private:
  void buildLayout();
  void chkOpenPrjClick();
  void chkTaskTrayClick();
  void cmdReferClick();
  void cmdOKClick();

  AppOptions& options_;
};

}  // namespace tarvix
