#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/SingleInstance.h"

namespace tarvix {
namespace {

TEST(SingleInstanceTest, ASecondStartEndsAndAsksTheFirstToComeForward) {
  QTemporaryDir folder;
  SingleInstance first(folder.path(), QStringLiteral("tarvix-test"));
  ASSERT_TRUE(first.claim());
  QSignalSpy forward(&first, &SingleInstance::activationRequested);

  SingleInstance second(folder.path(), QStringLiteral("tarvix-test"));
  EXPECT_FALSE(second.claim());
  EXPECT_TRUE(forward.wait(5000));
  EXPECT_EQ(forward.count(), 1);

  // Another user or display has its own instance.
  SingleInstance elsewhere(folder.path(), QStringLiteral("tarvix-other"));
  EXPECT_TRUE(elsewhere.claim());
}

TEST(SingleInstanceTest, ASecondStartWithAProjectHandsItsFullPathToTheFirst) {
  QTemporaryDir folder;
  SingleInstance first(folder.path(), QStringLiteral("tarvix-test"));
  ASSERT_TRUE(first.claim());
  QSignalSpy open(&first, &SingleInstance::openRequested);
  QSignalSpy forward(&first, &SingleInstance::activationRequested);

  const QString project = folder.filePath(QStringLiteral("a b%\n\u30D7.ixp"));
  EXPECT_FALSE(SingleInstance(folder.path(), QStringLiteral("tarvix-test")).claim(project));
  ASSERT_TRUE(open.wait(5000));
  EXPECT_EQ(open.at(0).at(0).toString(), project);

  const QString relative = QStringLiteral("sub/plant.ixp");
  EXPECT_FALSE(SingleInstance(folder.path(), QStringLiteral("tarvix-test")).claim(relative));
  ASSERT_TRUE(open.wait(5000));
  EXPECT_EQ(open.at(1).at(0).toString(), QDir::current().absoluteFilePath(relative));
  EXPECT_EQ(forward.count(), 0);
}

TEST(SingleInstanceTest, TheNextStartAfterTheFirstEndedRunsAgain) {
  QTemporaryDir folder;
  {
    SingleInstance first(folder.path(), QStringLiteral("tarvix-test"));
    ASSERT_TRUE(first.claim());
  }
  SingleInstance next(folder.path(), QStringLiteral("tarvix-test"));
  EXPECT_TRUE(next.claim());
}

TEST(SingleInstanceTest, TheNameHoldsTheUserAndTheDisplay) {
  qputenv("WAYLAND_DISPLAY", "");
  qputenv("DISPLAY", ":12.0");
  const QString name = SingleInstance::InstanceName();
  EXPECT_TRUE(name.startsWith(QStringLiteral("tarvix-")));
  EXPECT_TRUE(name.endsWith(QStringLiteral("-_12.0"))) << name.toStdString();
  EXPECT_FALSE(name.contains(u'/'));
}

}  // namespace
}  // namespace tarvix
