#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTableView>
#include <QTest>

#include "MainWindowFixture.h"
#include "datasheet/windows/frmDataSheet.h"
#include "engine/instance/ScriptWindow.h"
#include "lang/modLocale.h"

namespace tarvix::test {
namespace {

// Renders the main window with the demo project running, in English and in
// Japanese, and checks that it shows more than a blank surface. With
// TARVIX_SCREENSHOT_DIR set (and "-platform xcb" under Xvfb) it also saves
// the pictures used in the documentation.
class MainWindowScreenshot : public MainWindowFixture, public ::testing::WithParamInterface<int> {
 protected:
  static void TearDownTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }
};

int distinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  return int(colours.size());
}

TEST_P(MainWindowScreenshot, DemoProjectRunning) {
  const int language = GetParam();
  InitLocale(language, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll"));
  window = std::make_unique<frmMain>(*processRoot->defaultContext());
  window->show();
  ASSERT_TRUE(openDemo());
  window->mnuRunTargetItem[1]->trigger();  // the checked scripts
  window->mnuRunItem[0]->trigger();
  selectRows(2, 2);
  runUntil([] { return false; }, 400);
  QTest::qWait(1200);  // a beat of the main timer fills the state column
  const QPixmap picture = window->grab();
  EXPECT_GT(distinctColours(picture.toImage()), 20);
  const QString folder = qEnvironmentVariable("TARVIX_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    const QString name = language == 1041 ? QStringLiteral("main-window-ja.png") : QStringLiteral("main-window.png");
    EXPECT_TRUE(picture.save(QDir(folder).filePath(name)));
  }
  // The engine's own windows speak the interface language too.
  const engine::ScriptWindow& scriptWindow = scripts().GetRowScript(2)->window();
  EXPECT_EQ(scriptWindow.command(QStringLiteral("tlbar.start"))->text(), LStr(16005));
  EXPECT_EQ(scriptWindow.command(QStringLiteral("menu.file.save"))->text(), LStr(16001));
  if (language == 1033 && !folder.isEmpty()) {
    frmDataSheet& sheet = window->dataSheetWindow();
    sheet.show();
    sheet.resize(600, 300);
    sheet.table()->resizeColumnToContents(0);
    sheet.selectCells(2, 2, 3, 3);
    QApplication::processEvents();
    EXPECT_TRUE(sheet.grab().save(QDir(folder).filePath(QStringLiteral("datasheet.png"))));
  }
  window->mnuRunItem[10]->trigger();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowScreenshot, ::testing::Values(1033, 1041));

}  // namespace
}  // namespace tarvix::test
