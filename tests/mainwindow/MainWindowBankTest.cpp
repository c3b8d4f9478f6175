/*
 * Checks that the script bank is loaded with the main window but stays hidden until Tools item 5
 * shows it, and that the language-named bank copy lies in the test folder.
 */
#include <QAction>
#include <QFile>
#include <QTreeWidget>

#include "MainWindowFixture.h"
#include "bank/BankFiles.h"
#include "bank/windows/frmBank.h"

namespace tarvix::test {
namespace {

using MainWindowBank = MainWindowFixture;

TEST_F(MainWindowBank, ToolProgramBankShowsTheBankLoadedWithTheWindow) {
  frmBank& bank = window->bankWindow();
  EXPECT_FALSE(bank.isVisible());
  EXPECT_GT(bank.root()->childCount(), 0) << "the master's categories, copied at load";
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("scriptbank_%1.mdb").arg(BankLanguage()))));
  window->mnuToolItem[5]->trigger();
  EXPECT_TRUE(bank.isVisible());
  EXPECT_TRUE(messages().isEmpty());
}

}  // namespace
}  // namespace tarvix::test
