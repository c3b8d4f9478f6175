/*
 * Tests SingleInstance, which claims a named lock in a folder. The first claim wins, and a later
 * claim of the same name fails and signals the holder: activationRequested without a project, or
 * openRequested with the project's absolute path. Destroying the holder releases the name for the
 * next start. Further tests cover the fallback lock folder, lock files owned by another user, and
 * how InstanceName is formed from the user and the display.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLockFile>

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
  // The spy is attached after the claim and catches only signals sent by later starts.
  QSignalSpy forward(&first, &SingleInstance::activationRequested);

  SingleInstance second(folder.path(), QStringLiteral("tarvix-test"));
  EXPECT_FALSE(second.claim());
  // The request arrives asynchronously; wait() runs the event loop for up to 5 s.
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

  // The name holds a space, a percent sign, a newline and a non-ASCII character, so the path must
  // arrive unaltered.
  const QString project = folder.filePath(QStringLiteral("a b%\n\u30D7.ixp"));
  // The second instance is a temporary that is destroyed at the end of this statement, after its
  // claim has failed.
  EXPECT_FALSE(SingleInstance(folder.path(), QStringLiteral("tarvix-test")).claim(project));
  ASSERT_TRUE(open.wait(5000));
  EXPECT_EQ(open.at(0).at(0).toString(), project);

  const QString relative = QStringLiteral("sub/plant.ixp");
  EXPECT_FALSE(SingleInstance(folder.path(), QStringLiteral("tarvix-test")).claim(relative));
  ASSERT_TRUE(open.wait(5000));
  // A relative project is made absolute against the current folder of the starting process.
  EXPECT_EQ(open.at(1).at(0).toString(), QDir::current().absoluteFilePath(relative));
  // A start that hands over a project sends no activation request.
  EXPECT_EQ(forward.count(), 0);
}

TEST(SingleInstanceTest, TheNextStartAfterTheFirstEndedRunsAgain) {
  QTemporaryDir folder;
  {
    // Leaving the block destroys first and releases the name.
    SingleInstance first(folder.path(), QStringLiteral("tarvix-test"));
    ASSERT_TRUE(first.claim());
  }
  SingleInstance next(folder.path(), QStringLiteral("tarvix-test"));
  EXPECT_TRUE(next.claim());
}

// Restores an environment variable when the test ends.
struct SavedVariable {
  // Records whether the variable was set at all, so the destructor can unset it again instead of
  // leaving it set to an empty value.
  explicit SavedVariable(const char* name) : name(name), value(qgetenv(name)), set(qEnvironmentVariableIsSet(name)) {}
  ~SavedVariable() { set ? qputenv(name, value) : qunsetenv(name); }
  const char* name;
  QByteArray value;
  bool set;
};

// lstat reports a symbolic link itself rather than its target; if the call fails, the zeroed mode
// is returned.
mode_t modeOf(const QString& path) {
  struct stat info {};
  ::lstat(QFile::encodeName(path).constData(), &info);
  return info.st_mode;
}

TEST(SingleInstanceTest, WithoutARuntimeFolderTheLockGoesIntoAPrivateFolder) {
  // Both variables are restored when the test ends.
  const SavedVariable runtime("XDG_RUNTIME_DIR"), temp("TMPDIR");
  QTemporaryDir shared;
  qunsetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", QFile::encodeName(shared.path()));
  const QString folder = SingleInstance::DefaultFolder();
  // Without XDG_RUNTIME_DIR, DefaultFolder is the fallback folder under TMPDIR.
  ASSERT_EQ(folder, SingleInstance::FallbackFolder());
  EXPECT_TRUE(folder.startsWith(shared.path()));
  // The mask keeps the setuid, setgid and sticky bits, so only an exact 0700 passes.
  EXPECT_EQ(modeOf(folder) & 07777, 0700u);

  // A folder others may write to, or a link planted in its place, is refused.
  ::chmod(QFile::encodeName(folder).constData(), 0777);
  // After chmod 0777 the folder is refused and DefaultFolder gives an empty path.
  EXPECT_TRUE(SingleInstance::DefaultFolder().isEmpty());
  ::rmdir(QFile::encodeName(folder).constData());
  // The link's target is itself private (0700), so the refusal below comes from the link alone.
  QTemporaryDir elsewhere;
  ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0700);
  ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
  EXPECT_TRUE(SingleInstance::DefaultFolder().isEmpty());
}

// Planting a file for another user takes the right to change its owner.
TEST(SingleInstanceTest, ALockOfAnotherUserIsNotThisProgramRunning) {
  // Skips unless running as root.
  if (::getuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  QTemporaryDir folder;
  const QString lock = folder.filePath(QStringLiteral("tarvix-test.lock"));
  // It names a live process of this program: this test itself.
  QByteArray live;
  {
    // QLockFile writes contents that name this process; they are copied, and the lock is released
    // when the block ends.
    QLockFile own(lock);
    ASSERT_TRUE(own.tryLock(0));
    QFile held(lock);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    live = held.readAll();
  }
  QFile planted(lock);
  ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
  planted.write(live);
  planted.close();
  // The planted copy is given to another user id.
  ASSERT_EQ(::chown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
  SingleInstance first(folder.path(), QStringLiteral("tarvix-test"));
  // The lock names a live process of this program, yet the claim succeeds because the file belongs
  // to another user.
  EXPECT_TRUE(first.claim());
}

TEST(SingleInstanceTest, TheNameHoldsTheUserAndTheDisplay) {
  // With WAYLAND_DISPLAY empty, DISPLAY decides the name; ":12.0" appears as "_12.0".
  qputenv("WAYLAND_DISPLAY", "");
  qputenv("DISPLAY", ":12.0");
  const QString name = SingleInstance::InstanceName();
  EXPECT_TRUE(name.startsWith(QStringLiteral("tarvix-")));
  EXPECT_TRUE(name.endsWith(QStringLiteral("-_12.0"))) << name.toStdString();
  // Without "/", the name can be used as a single file name.
  EXPECT_FALSE(name.contains(u'/'));
}

}  // namespace
}  // namespace tarvix
