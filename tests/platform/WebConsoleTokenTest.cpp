/*
 * Tests WebConsoleToken::loadOrCreate, which creates missing folders and makes a 32-byte token in
 * a file with mode 0600, then returns the same token on later loads. A file that others can read,
 * or one that holds no token, is replaced by a new token. A folder that cannot be made gives an
 * invalid token with error text. matches compares a candidate with the value.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "platform/WebConsoleToken.h"

namespace tarvix {
namespace {

// Only the permission bits are returned.
mode_t modeOf(const QString& path) {
  struct stat info {};
  ::stat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & 0777;
}

TEST(WebConsoleTokenTest, MakesAPrivateTokenOnceAndKeepsIt) {
  QTemporaryDir folder;
  // "sub" does not exist yet, so loadOrCreate has to create it.
  const QString path = folder.filePath(QStringLiteral("sub/web-console.token"));
  const WebConsoleToken made = WebConsoleToken::loadOrCreate(path);
  ASSERT_TRUE(made.isValid()) << made.errorText().toStdString();
  EXPECT_EQ(made.value().size(), 32);
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(WebConsoleToken::loadOrCreate(path).value(), made.value());
  EXPECT_TRUE(made.matches(made.value()));
  // Keeps the first 31 bytes and sets the last one to "1" or "0", whichever differs from the
  // original.
  EXPECT_FALSE(made.matches(made.value().left(31) + (made.value().endsWith('0') ? "1" : "0")));
  EXPECT_FALSE(made.matches(QByteArray()));
}

TEST(WebConsoleTokenTest, ReplacesATokenOthersCouldReadOrThatIsNoToken) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("web-console.token"));
  const QByteArray first = WebConsoleToken::loadOrCreate(path).value();
  // Making the file readable by others causes the next load to replace the token and reset the
  // mode to 0600.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
  const QByteArray second = WebConsoleToken::loadOrCreate(path).value();
  EXPECT_NE(second, first);
  EXPECT_EQ(modeOf(path), 0600u);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("not a token\n");
  file.close();
  const QByteArray third = WebConsoleToken::loadOrCreate(path).value();
  EXPECT_EQ(third.size(), 32);
  EXPECT_NE(third, second);
}

TEST(WebConsoleTokenTest, AFolderThatCannotBeMadeGivesNoToken) {
  QTemporaryDir folder;
  // A plain file stands where the token's folder must go, so the folder cannot be created.
  const QString blocker = folder.filePath(QStringLiteral("file"));
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const WebConsoleToken token = WebConsoleToken::loadOrCreate(blocker + QStringLiteral("/web-console.token"));
  EXPECT_FALSE(token.isValid());
  EXPECT_FALSE(token.errorText().isEmpty());
}

}  // namespace
}  // namespace tarvix
