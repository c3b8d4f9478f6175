/*
 * Tests frmAbout and how the main window's Help menu opens it. productLine and versionLine fill
 * texts 148 and 149; the product name comes out as "Tarvix" for a lower-case Unix path and a
 * Windows .exe path alike, and a version with missing parts is padded with zeros. A rendering test
 * loads the built library in each language, checks that each label fits and that the banner
 * reaches the description's right edge, and loads 1033 again at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "lang/modLocale.h"
#include "mainwindow/windows/frmAbout.h"
#include "support/ModalDialog.h"

namespace tarvix::test {
namespace {

using AboutWindow = MainWindowFixture;

TEST_F(AboutWindow, ProductAndVersionLinesFillTexts148And149) {
  EXPECT_EQ(frmAbout::productLine(QStringLiteral("/usr/bin/tarvix")), LFormat(148, QStringLiteral("Tarvix")));
  EXPECT_EQ(frmAbout::productLine(QStringLiteral("/opt/Tool/Tarvix.exe")), LFormat(148, QStringLiteral("Tarvix")));
  EXPECT_EQ(frmAbout::versionLine(QStringLiteral("1.2.3")), LFormat(149, 1, 2, 3));
  // A one-part version "4" becomes 4, 0, 0.
  EXPECT_EQ(frmAbout::versionLine(QStringLiteral("4")), LFormat(149, 4, 0, 0));
  EXPECT_TRUE(frmAbout::versionLine(QStringLiteral("1.2.3")).contains(QStringLiteral("1.2.3")));
}

TEST_F(AboutWindow, TheHelpMenuOpensItModallyWithTheBuildsVersion) {
  ASSERT_NE(window->mnuHelp, nullptr);
  EXPECT_EQ(window->mnuHelp->title(), LStr(2072));
  // The Help menu has three items: F1 help, a separator, and the About entry.
  ASSERT_EQ(window->mnuHelpItem.size(), 3);
  EXPECT_EQ(window->mnuHelpItem[0]->text(), LStr(2082));
  EXPECT_EQ(window->mnuHelpItem[0]->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(window->mnuHelpItem[1]->isSeparator());
  EXPECT_EQ(window->mnuHelpItem[2]->text(), LStr(2074));

  bool seen = false;
  // The handler is registered before trigger; it checks the dialog's texts, and its click on OK
  // ends the dialog so that trigger returns. seen proves that the handler ran.
  onNextModal<frmAbout>([&](frmAbout& about) {
    seen = true;
    EXPECT_EQ(about.windowTitle(), LStr(4000));
    EXPECT_EQ(about.lblDescription->text(), LStr(4002));
    EXPECT_EQ(about.lblVersion->text(), frmAbout::versionLine(QStringLiteral(TARVIX_VERSION)));
    EXPECT_EQ(about.lblProduct->text(), frmAbout::productLine(QApplication::applicationFilePath()));
    EXPECT_TRUE(about.cmdOK->isDefault());
    EXPECT_EQ(about.cmdOK->text(), LStr(4001));
    about.cmdOK->click();
  });
  window->mnuHelpItem[2]->trigger();
  EXPECT_TRUE(seen);
}

// Renders the window in English and Japanese: every text fits, the banner
// is drawn. With TARVIX_SCREENSHOT_DIR set (and "-platform xcb" under Xvfb)
// it also saves the pictures used in the documentation.
TEST_F(AboutWindow, RendersInEveryLanguageWithTextsThatFit) {
  // Each language is paired with the file name its picture is saved under.
  for (const auto& [language, name] : {std::pair{1033, "about.png"}, std::pair{1041, "about-ja.png"}}) {
    InitLocale(language, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
    frmAbout about(window.get());
    about.show();
    // Pending events are processed so layout has set the widths before they are compared with the
    // size hints.
    QApplication::processEvents();
    for (QLabel* label : {about.lblDescription, about.lblProduct, about.lblVersion})
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    EXPECT_FALSE(about.picBanner->pixmap().isNull());
    EXPECT_GE(about.picBanner->width(), about.lblDescription->geometry().right());
    // The pictures show the program's own name rather than the test binary's.
    about.lblProduct->setText(frmAbout::productLine(QStringLiteral("tarvix")));
    const QPixmap picture = about.grab();
    const QString folder = qEnvironmentVariable("TARVIX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
      EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(name))));
    }
    about.accept();
  }
  // The language is set back to 1033 so later tests in the same process read English texts.
  InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
}

}  // namespace
}  // namespace tarvix::test
