#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tarvix {

// The version window: a banner picture, the program's description, its
// product name and its version from the build. A fixed, modal dialog centred
// on its owner.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* owner = nullptr);

  // Text 148 with the executable's name without its extension.
  static QString productLine(const QString& executablePath);
  // Text 149 with the major, minor and revision numbers of a "1.2.3" version.
  static QString versionLine(const QString& version);

  QLabel* picBanner = nullptr;
  QLabel* lblDescription = nullptr;
  QLabel* lblProduct = nullptr;
  QLabel* lblVersion = nullptr;
  QPushButton* cmdOK = nullptr;
};

}  // namespace tarvix
