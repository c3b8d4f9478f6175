#include "mainwindow/windows/frmAbout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"

namespace tarvix {
namespace {

constexpr int kProductText = 148;
constexpr int kVersionText = 149;
constexpr int kBannerHeight = 88;
constexpr int kIconSize = 64;
constexpr int kMargin = 12;

// The picture across the top: the program's icon on a blue band.
QPixmap bannerPicture(int width) {
  QPixmap picture(width, kBannerHeight);
  QPainter painter(&picture);
  QLinearGradient band(0, 0, width, 0);
  band.setColorAt(0, QColor(33, 66, 115));
  band.setColorAt(1, QColor(92, 138, 196));
  painter.fillRect(picture.rect(), band);
  const QPixmap icon(QStringLiteral(":/appicon/tarvix-64.png"));
  painter.drawPixmap(kMargin, (kBannerHeight - kIconSize) / 2, icon);
  return picture;
}

}  // namespace

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("Version#4000"));
  picBanner = new QLabel(this);
  lblDescription = new QLabel(QStringLiteral("Script manager for IxoScript#4002"), picBanner);
  lblProduct = new QLabel(QStringLiteral("Product Name : #4004"), this);
  lblVersion = new QLabel(QStringLiteral("Version : #4003"), this);
  cmdOK = new QPushButton(QStringLiteral("OK#4001"), this);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* onBanner = new QHBoxLayout(picBanner);
  onBanner->setContentsMargins(kIconSize + 2 * kMargin, kMargin, kMargin, kMargin);
  onBanner->addWidget(lblDescription, 0, Qt::AlignRight | Qt::AlignTop);
  lblDescription->setStyleSheet(QStringLiteral("color: white;"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, kMargin);
  layout->addWidget(picBanner);
  buttons->setContentsMargins(kMargin, 0, kMargin, 0);
  layout->setSpacing(8);
  layout->addWidget(lblProduct);
  layout->addWidget(lblVersion);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  LocalizeForm(this);
  lblProduct->setText(productLine(QCoreApplication::applicationFilePath()));
  lblVersion->setText(versionLine(QStringLiteral(TARVIX_VERSION)));
  for (QLabel* label : {lblProduct, lblVersion}) label->setContentsMargins(kMargin, 0, kMargin, 0);

  QFont large = lblDescription->font();
  large.setPointSizeF(large.pointSizeF() * 1.2);
  lblDescription->setFont(large);
  const int width = qMax(360, kIconSize + 3 * kMargin + lblDescription->sizeHint().width());
  picBanner->setPixmap(bannerPicture(width));
  picBanner->setFixedSize(width, kBannerHeight);
}

// Executables are named in lower case on Linux; the product line names the
// product as it is written.
QString frmAbout::productLine(const QString& executablePath) {
  QString name = QFileInfo(executablePath).completeBaseName();
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return LFormat(kProductText, name);
}

QString frmAbout::versionLine(const QString& version) {
  const QStringList parts = version.split(u'.');
  return LFormat(kVersionText, parts.value(0, QStringLiteral("0")), parts.value(1, QStringLiteral("0")),
                 parts.value(2, QStringLiteral("0")));
}

}  // namespace tarvix
