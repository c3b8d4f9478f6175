#pragma once

#include <QDialog>

#include "mainwindow/AppSettings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tarvix {

// "Option": the seven application options and the web console's, shown
// modally over the main window. OK copies every value back, also those of
// disabled controls; the file is written only at shutdown. Cancel changes
// nothing. The web console part shows its access token and warns while other
// computers may connect without TLS.
class frmOption : public QDialog {
  Q_OBJECT

 public:
  frmOption(AppOptions& options, QWidget* owner = nullptr);
  frmOption(AppOptions& options, WebConsoleOptions& web, const QString& token, QWidget* owner = nullptr);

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
  QGroupBox* fraWeb;
  QCheckBox* chkWeb;
  QSpinBox* spnWebPort;
  QCheckBox* chkWebOthers;
  QLabel* lblWebWarning;
  QLineEdit* txtWebCertificate;
  QPushButton* cmdWebCertificate;
  QLineEdit* txtWebKey;
  QPushButton* cmdWebKey;
  QLineEdit* txtWebToken;

 private:
  void buildLayout();
  void buildWebLayout();
  void chkOpenPrjClick();
  void chkTaskTrayClick();
  void cmdReferClick();
  void cmdOKClick();
  void webFieldsChanged();
  void chooseWebFile(QLineEdit* field);

  AppOptions& options_;
  WebConsoleOptions ownWeb_;
  WebConsoleOptions& web_;
};

}  // namespace tarvix
