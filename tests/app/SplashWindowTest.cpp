#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <functional>
#include <memory>

#include "app/windows/frmSplash.h"

namespace tarvix::test {
namespace {

// Whatever dialog opens while the splash window shows, the splash closes
// first, so that it never covers the dialog's buttons.
TEST(SplashWindow, ClosesAsSoonAsAnyDialogOpens) {
  const struct {
    const char* name;
    std::function<QDialog*()> make;
  } cases[] = {
      {"message box", [] { return new QMessageBox(QMessageBox::Warning, QStringLiteral("T"), QStringLiteral("text")); }},
      {"file dialog", [] { return new QFileDialog; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frmSplash splash;
    splash.showNow();
    ASSERT_TRUE(splash.isVisible());
    std::unique_ptr<QDialog> dialog(c.make());
    dialog->setModal(true);
    dialog->show();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(dialog->isVisible());
  }

  frmSplash splash;
  splash.showNow();
  QWidget plain;
  plain.show();
  EXPECT_TRUE(splash.isVisible()) << "other windows leave it alone";
}

}  // namespace
}  // namespace tarvix::test
