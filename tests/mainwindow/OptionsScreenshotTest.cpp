#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "app/windows/frmSplash.h"
#include "lang/modLocale.h"
#include "mainwindow/windows/frmOption.h"
#include "support/Screenshot.h"

namespace tarvix::test {
namespace {

// Renders the options dialog in English and Japanese, with the web console
// open to other computers without TLS (so its warning shows); every check
// box shows its whole text. With TARVIX_SCREENSHOT_DIR set (and "-platform xcb" under
// Xvfb) it saves the pictures used in the documentation.
TEST(OptionsScreenshot, TheDialogRendersInEveryLanguageWithEveryTextShown) {
  for (const auto& [language, suffix] : {std::pair{1033, ""}, std::pair{1041, "-ja"}}) {
    InitLocale(language, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
    AppOptions options;
    options.m_chkOpenPrj = 1;
    options.m_txtPrjFile = QStringLiteral("/home/operator/plant/line2.ixp");
    options.m_chkScheduler = 1;
    options.m_chkMinimize = 1;
    WebConsoleOptions web;
    web.enabled = 1;
    web.otherComputers = 1;
    frmOption dialog(options, web, QStringLiteral("3f9c04d1a7be62c85e0f9d13b4a6e21a"));
    EXPECT_TRUE(dialog.lblWebWarning->isVisibleTo(&dialog));
    const QPixmap picture = renderScreenshot(dialog, QStringLiteral("options%1.png").arg(QLatin1String(suffix)));
    EXPECT_GT(distinctColours(picture.toImage()), 20);
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
      EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    EXPECT_GE(dialog.txtPrjFile->width(),
              dialog.txtPrjFile->fontMetrics().horizontalAdvance(options.m_txtPrjFile));
  }
  InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
}

TEST(OptionsScreenshot, TheSplashShowsItsStartingTextInEveryLanguage) {
  for (const auto& [language, suffix] : {std::pair{1033, ""}, std::pair{1041, "-ja"}}) {
    InitLocale(language, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
    frmSplash splash;
    splash.showNow();
    const QPixmap picture = renderScreenshot(splash, QStringLiteral("splash%1.png").arg(QLatin1String(suffix)));
    EXPECT_GT(distinctColours(picture.toImage()), 5);
    QStringList texts;
    for (const QLabel* label : splash.findChildren<QLabel*>()) {
      texts << label->text();
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    EXPECT_TRUE(texts.contains(LStr(10000)));
  }
  InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
}

}  // namespace
}  // namespace tarvix::test
