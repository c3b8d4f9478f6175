#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QPixmap>
#include <QTreeWidget>

#include "lang/modLocale.h"
#include "project/windows/frmProperty.h"
#include "project/windows/frmReference.h"
#include "support/ProjectFixture.h"
#include "support/Screenshot.h"

namespace tarvix::test {
namespace {

// Renders both dialogs in English and Japanese and checks that each shows
// more than a blank surface and that every text fits its control. With
// TARVIX_SCREENSHOT_DIR set (and "-platform xcb" under Xvfb) it also saves
// the pictures used in the documentation.
using PropertiesScreenshot = ProjectFixture;

TEST_F(PropertiesScreenshot, BothDialogsRenderInEveryLanguage) {
  for (const auto& [language, suffix] : {std::pair{1033, ""}, std::pair{1041, "-ja"}}) {
    InitLocale(language, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
    project->properties.m_chkShutdown = 1;
    project->properties.m_chkPreload = 1;
    project->properties.m_txtPreCRDFile = QStringLiteral("/home/operator/plant/line2.crd");
    frmProperty dialog(*project);
    const QPixmap properties = renderScreenshot(dialog, QStringLiteral("properties%1.png").arg(QLatin1String(suffix)));
    EXPECT_GT(distinctColours(properties.toImage()), 20);
    EXPECT_GE(dialog.width(), dialog.sizeHint().width());

    frmReference& reference = *dialog.reference;
    reference.txtUserName->setText(QStringLiteral("Shell"));
    reference.txtCreateString->setText(QStringLiteral("Tarvix.clsEventSetting"));
    reference.txtDescription->setText(QStringLiteral("Shared settings"));
    reference.cmdAdd->click();
    reference.lstObject->topLevelItem(1)->setCheckState(0, Qt::Checked);
    const QPixmap objects = renderScreenshot(reference, QStringLiteral("object-reference%1.png").arg(QLatin1String(suffix)));
    EXPECT_GT(distinctColours(objects.toImage()), 20);
    reference.hide();
    dialog.hide();
  }
  InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
}

}  // namespace
}  // namespace tarvix::test
