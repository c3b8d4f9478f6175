/*
 * Tests the file helpers in a temporary folder. The fixture writes files with writeFileAtomic and
 * reads them back with readFileBytes. FileExists and CopyFile return a bool, while RenameFile and
 * DeleteFile return 0 or an errno value.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/TextFile.h"
#include "platform/FileOperations.h"

namespace tarvix {
namespace {

class FileOperationsTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  // ASSERT_TRUE inside this void helper ends only the helper, not the calling test.
  void make(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(writeFileAtomic(path(name), bytes)); }
  // A missing file reads as "<missing>", so a failed comparison shows that text instead of an
  // empty value.
  QByteArray bytesOf(const QString& name) const { return readFileBytes(path(name)).value_or("<missing>"); }
  QTemporaryDir dir_;
};

TEST_F(FileOperationsTest, FileExistsForFilesAndFoldersOnly) {
  make("a.txt", "a");
  EXPECT_TRUE(FileExists(path("a.txt")));
  EXPECT_TRUE(FileExists(dir_.path()));
  EXPECT_FALSE(FileExists(path("missing")));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FileOperationsTest, CopyReplacesTheTargetAndAFailedCopyKeepsIt) {
  make("src", "new contents");
  make("dst", "old");
  EXPECT_TRUE(CopyFile(path("src"), path("dst")));
  EXPECT_EQ(bytesOf("dst"), "new contents");
  // Copying a file onto itself succeeds and leaves its contents whole.
  EXPECT_TRUE(CopyFile(path("src"), path("src")));
  EXPECT_EQ(bytesOf("src"), "new contents");

  // dst is reset to "old" so the three failing copies below can be shown to leave it untouched.
  make("dst", "old");
  EXPECT_FALSE(CopyFile(path("missing"), path("dst")));
  // A folder as the source fails.
  EXPECT_FALSE(CopyFile(dir_.path(), path("dst")));
  EXPECT_FALSE(CopyFile(path("src"), path("no-folder/dst")));
  EXPECT_EQ(bytesOf("dst"), "old");
}

TEST_F(FileOperationsTest, RenameMovesFilesAndFoldersButNeverOverwrites) {
  make("a", "A");
  make("b", "B");
  // An existing target gives EEXIST, and both files keep their contents.
  EXPECT_EQ(RenameFile(path("a"), path("b")), EEXIST);
  EXPECT_EQ(bytesOf("a"), "A");
  EXPECT_EQ(bytesOf("b"), "B");

  EXPECT_EQ(RenameFile(path("a"), path("c")), 0);
  EXPECT_EQ(bytesOf("c"), "A");
  EXPECT_FALSE(QFile::exists(path("a")));
  // The source was moved away by the rename above, so renaming it again gives ENOENT.
  EXPECT_EQ(RenameFile(path("a"), path("d")), ENOENT);

  ASSERT_TRUE(QDir(dir_.path()).mkpath("folder/inner"));
  // Folders move together with their contents.
  EXPECT_EQ(RenameFile(path("folder"), path("moved")), 0);
  EXPECT_TRUE(QFileInfo(path("moved/inner")).isDir());
}

TEST_F(FileOperationsTest, DeleteRemovesFilesFoldersAndLinksButNotWhatALinkPointsTo) {
  make("file", "x");
  EXPECT_EQ(DeleteFile(path("file")), 0);
  EXPECT_FALSE(QFile::exists(path("file")));
  EXPECT_EQ(DeleteFile(path("file")), ENOENT);

  ASSERT_TRUE(QDir(dir_.path()).mkpath("tree/sub"));
  make("tree/sub/leaf", "x");
  // The link points at the tree folder; deleting the link must leave the leaf inside the tree.
  ASSERT_TRUE(QFile::link(path("tree"), path("link")));
  EXPECT_EQ(DeleteFile(path("link")), 0);
  EXPECT_EQ(bytesOf("tree/sub/leaf"), "x");

  // A folder with contents is removed as a whole.
  EXPECT_EQ(DeleteFile(path("tree")), 0);
  EXPECT_FALSE(QFile::exists(path("tree")));
}

}  // namespace
}  // namespace tarvix
