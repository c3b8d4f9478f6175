#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "bank/windows/frmBank.h"
#include "lang/modLocale.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

// Renders the bank window over the master the build made, in English and in
// Japanese, with a program found by a search, and checks that every tool-bar
// button fits and that it shows more than a blank surface. With
// TARVIX_SCREENSHOT_DIR set (and "-platform xcb" under Xvfb) it also saves
// the pictures used in the documentation.
class BankScreenshot : public ProjectFixture, public ::testing::WithParamInterface<int> {
 protected:
  static void TearDownTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }
};

TEST_P(BankScreenshot, AProgramFoundBySearch) {
  const int language = GetParam();
  InitLocale(language, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
  const QString lang = language == 1041 ? QStringLiteral("ja") : QStringLiteral("en");
  ProgramBank bank(BankFiles::in(QStringLiteral(TARVIX_BIN_DIR), folder.path(), lang));
  frmBank window(bank, *project);
  window.show();
  window.cmbSearchText->setEditText(QStringLiteral("WaitForVar"));
  window.chooseSearchMode(SearchMode::Source);
  ASSERT_EQ(window.tabProgram->currentIndex(), 1);
  ASSERT_NE(window.treeBank->currentItem(), nullptr);
  QTest::qWait(200);

  const QRect bar = window.tbarMain->contentsRect();
  for (QAction* action : window.tbarMain->actions()) {
    QWidget* widget = window.tbarMain->widgetForAction(action);
    if (widget && widget->isVisible()) {
      EXPECT_TRUE(bar.contains(widget->geometry())) << action->objectName().toStdString();
    }
  }
  EXPECT_LE(window.treeBank->columnWidth(0), window.treeBank->viewport()->width()) << "a name is cut off";
  const QImage picture = window.grab().toImage();
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 20);
  const QString folderName = qEnvironmentVariable("TARVIX_SCREENSHOT_DIR");
  if (!folderName.isEmpty()) {
    const QString name = language == 1041 ? QStringLiteral("bank-ja.png") : QStringLiteral("bank.png");
    EXPECT_TRUE(picture.save(QDir(folderName).filePath(name)));
  }
  EXPECT_TRUE(prompts.records.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, BankScreenshot, ::testing::Values(1033, 1041));

}  // namespace
}  // namespace tarvix::test
