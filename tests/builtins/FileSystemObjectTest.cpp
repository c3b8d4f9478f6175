/*
 * Tests the scripting FileSystemObject by calling its members by name, the way a script would, and
 * checking the results against real files in a temporary folder. Each test builds files with plain
 * Qt calls, calls the object through fsoCall, and checks the result with same or checks the raised
 * error number with errorOf. Objects that a call returns, such as streams, folders and file
 * collections, are driven through the static on helper. The folder and the object belong to the
 * fixture, so each test starts with an empty folder and a new object.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../dispatch/VariantMatchers.h"
#include "base/TextFile.h"
#include "dispatch/DispatchObject.h"
#include "engine/language/scripting/FileSystemObject.h"

namespace tarvix::scripting {
namespace {

// Gives every test its own temporary folder and a FileSystemObject that lives as long as the test.
class FileSystemObjectTest : public testing::Test {
 protected:
  // Calls a method of the file system object with the arguments in order.
  Variant fsoCall(QStringView member, std::initializer_list<Variant> args) {
    return fso->call(member, CallKind::Method, args);
  }
  // Calls a member of the object held in a Variant, such as a returned stream or folder; property
  // reads pass CallKind::PropertyGet and renames pass PropertyLet.
  static Variant on(const Variant& object, QStringView member, std::initializer_list<Variant> args = {},
                    CallKind kind = CallKind::Method) {
    return object.toObject()->call(member, kind, args);
  }
  // Wraps the full path of an entry in the temporary folder as a script string argument.
  Variant path(const QString& name) const { return Variant(dir.filePath(name)); }
  // Writes the bytes exactly, with no text conversion, so tests control line ends and encodings
  // byte for byte.
  void write(const QString& name, const QByteArray& bytes) const {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A missing file reads as "<missing>", so a failed expectation shows that the file is absent
  // rather than that it is empty.
  QByteArray read(const QString& name) const { return readFileBytes(dir.filePath(name)).value_or("<missing>"); }

  QTemporaryDir dir;
  Ref<FileSystemObject> fso{new FileSystemObject};
};

TEST_F(FileSystemObjectTest, PathTextsAcceptEitherSeparator) {
  // Each case is member, input path and expected text: a trailing separator is ignored, only the
  // last extension is split off, and the parent of a root file keeps the root.
  const std::tuple<const char16_t*, const char*, const char*> cases[] = {
      {u"GetFileName", "C:\\dir\\file.txt", "file.txt"},
      {u"GetFileName", "/a/b/", "b"},
      {u"GetBaseName", "/a/archive.tar.gz", "archive.tar"},
      {u"GetExtensionName", "/a/archive.tar.gz", "gz"},
      {u"GetExtensionName", "/a/noext", ""},
      {u"GetParentFolderName", "C:\\dir\\file.txt", "C:\\dir"},
      {u"GetParentFolderName", "/file", "/"},
      {u"GetParentFolderName", "file", ""},
  };
  for (const auto& [member, in, out] : cases)
    EXPECT_TRUE(same(fsoCall(member, {S(in)}), S(out))) << QString::fromUtf16(member).toStdString() << " " << in;
  // BuildPath joins with the separator the folder already uses, so a Windows-style folder gets a
  // backslash.
  EXPECT_TRUE(same(fsoCall(u"BuildPath", {S("/a"), S("b.txt")}), S("/a/b.txt")));
  EXPECT_TRUE(same(fsoCall(u"BuildPath", {S("C:\\a"), S("b.txt")}), S("C:\\a\\b.txt")));
  // A folder that already ends with a separator gets no second one.
  EXPECT_TRUE(same(fsoCall(u"BuildPath", {S("/a/"), S("b")}), S("/a/b")));
  // The ".." step is resolved, so "x/../y" becomes "y" under the folder.
  EXPECT_TRUE(same(fsoCall(u"GetAbsolutePathName", {Variant(dir.path() + "/x/../y")}), Variant(dir.path() + "/y")));
}

TEST_F(FileSystemObjectTest, WritesReadsAndAppendsTextStreams) {
  const Variant out = fsoCall(u"CreateTextFile", {path("a.txt")});
  EXPECT_TRUE(same(fsoCall(u"FileExists", {path("a.txt")}), Bool(true)));  // exists from the start
  on(out, u"WriteLine", {S("first")});
  on(out, u"Write", {S("sec")});
  on(out, u"Write", {I(2)});
  on(out, u"WriteBlankLines", {I(1)});
  EXPECT_TRUE(same(on(out, u"Line", {}, CallKind::PropertyGet), L(3)));
  on(out, u"Close");
  // Write adds no line end, so "sec" and the integer 2 join as "sec2", and WriteBlankLines(1) ends
  // that line.
  EXPECT_EQ(read("a.txt"), QByteArray("first\r\nsec2\r\n"));

  // Mode 8 appends: the later ReadAll finds "third" after the earlier text.
  const Variant append = fsoCall(u"OpenTextFile", {path("a.txt"), I(8)});
  on(append, u"WriteLine", {S("third")});
  on(append, u"Close");

  const Variant in = fsoCall(u"OpenTextFile", {path("a.txt")});
  EXPECT_TRUE(same(on(in, u"ReadLine"), S("first")));
  EXPECT_TRUE(same(on(in, u"Read", {I(3)}), S("sec")));
  // Column is one-based: three characters were read from "sec2", so the next is column 4.
  EXPECT_TRUE(same(on(in, u"Column", {}, CallKind::PropertyGet), L(4)));
  on(in, u"SkipLine");
  // SkipLine passed the rest of "sec2", so ReadAll returns only the appended line with its line
  // end.
  EXPECT_TRUE(same(on(in, u"ReadAll"), S("third\r\n")));
  EXPECT_TRUE(same(on(in, u"AtEndOfStream", {}, CallKind::PropertyGet), Bool(true)));
  // Reading past the end raises 62; writing to a stream opened for reading raises 54, and so does
  // writing to the stream already closed above.
  EXPECT_EQ(errorOf([&] { on(in, u"ReadLine"); }), 62);
  EXPECT_EQ(errorOf([&] { on(in, u"Write", {S("x")}); }), 54);
  EXPECT_EQ(errorOf([&] { on(out, u"Write", {S("x")}); }), 54);  // closed
}

TEST_F(FileSystemObjectTest, ReadsLineEndsOfEveryKindAndUtf16Files) {
  // The text mixes LF, CR LF and lone CR line ends, and the last line has none.
  write("mixed.txt", "one\ntwo\r\nthree\rfour");
  const Variant in = fsoCall(u"OpenTextFile", {path("mixed.txt"), I(1)});
  QStringList lines;
  while (!on(in, u"AtEndOfStream", {}, CallKind::PropertyGet).toBool()) lines << on(in, u"ReadLine").toString();
  // Every kind of line end ends a line, and the last line is read without one.
  EXPECT_EQ(lines, QStringList({"one", "two", "three", "four"}));

  // The third argument asks for a UTF-16 file; the second allows overwriting.
  const Variant unicode = fsoCall(u"CreateTextFile", {path("u.txt"), Bool(true), Bool(true)});
  on(unicode, u"Write", {Variant(u"\u00E9t\u00E9")});
  on(unicode, u"Close");
  // The file starts with the byte order mark FF FE and stores each character as two little-endian
  // bytes.
  EXPECT_EQ(read("u.txt"), QByteArray("\xFF\xFE\xE9\x00t\x00\xE9\x00", 8));
  const Variant back = fsoCall(u"OpenTextFile", {path("u.txt")});
  // The reader is opened with default arguments and still returns the same three characters.
  EXPECT_TRUE(same(on(back, u"ReadAll"), Variant(u"\u00E9t\u00E9")));
}

TEST_F(FileSystemObjectTest, OpeningReportsMissingFilesFoldersAndExistingOnes) {
  // Opening a missing file for reading raises 53.
  EXPECT_EQ(errorOf([&] { fsoCall(u"OpenTextFile", {path("none.txt")}); }), 53);
  // Even with create set, a file in a missing folder cannot be made, and that raises 76.
  EXPECT_EQ(errorOf([&] { fsoCall(u"OpenTextFile", {path("no/dir.txt"), I(2), Bool(true)}); }), 76);
  // Mode 3 is not accepted and raises 5.
  EXPECT_EQ(errorOf([&] { fsoCall(u"OpenTextFile", {path("x.txt"), I(3)}); }), 5);
  write("keep.txt", "old");
  // Refusing to overwrite an existing file raises 58 and leaves its bytes as they were.
  EXPECT_EQ(errorOf([&] { fsoCall(u"CreateTextFile", {path("keep.txt"), Bool(false)}); }), 58);
  EXPECT_EQ(read("keep.txt"), QByteArray("old"));
  // Mode 2 with create set makes the file at once, before anything is written.
  Variant created = fsoCall(u"OpenTextFile", {path("new.txt"), I(2), Bool(true)});
  EXPECT_TRUE(same(fsoCall(u"FileExists", {path("new.txt")}), Bool(true)));
  // A stream released without Close still writes its text.
  on(created, u"Write", {S("kept")});
  created = Variant();
  EXPECT_EQ(read("new.txt"), QByteArray("kept"));
}

TEST_F(FileSystemObjectTest, CopiesMovesAndDeletesFilesWithWildcards) {
  write("a.log", "A");
  write("b.log", "B");
  write("c.txt", "C");
  fsoCall(u"CreateFolder", {path("out")});
  EXPECT_EQ(errorOf([&] { fsoCall(u"CreateFolder", {path("out")}); }), 58);
  EXPECT_EQ(errorOf([&] { fsoCall(u"CreateFolder", {path("x/y")}); }), 76);

  // A wildcard source copies every matching file, and a folder name without a trailing separator
  // is taken as the target folder.
  fsoCall(u"CopyFile", {path("*.log"), path("out")});
  EXPECT_EQ(read("out/a.log"), QByteArray("A"));
  EXPECT_EQ(read("out/b.log"), QByteArray("B"));
  // Without overwrite an existing target raises 58; with the argument left out, the copy replaces
  // out/a.log.
  EXPECT_EQ(errorOf([&] { fsoCall(u"CopyFile", {path("c.txt"), path("out/a.log"), Bool(false)}); }), 58);
  fsoCall(u"CopyFile", {path("c.txt"), path("out/a.log")});
  EXPECT_EQ(read("out/a.log"), QByteArray("C"));
  // A source that matches nothing raises 53.
  EXPECT_EQ(errorOf([&] { fsoCall(u"CopyFile", {path("none.txt"), path("out/")}); }), 53);

  // A target ending in a separator moves the file into that folder under its own name.
  fsoCall(u"MoveFile", {path("c.txt"), path("out/")});
  EXPECT_TRUE(same(fsoCall(u"FileExists", {path("c.txt")}), Bool(false)));
  EXPECT_EQ(read("out/c.txt"), QByteArray("C"));
  // MoveFile does not replace out/b.log, which the wildcard copy made, and raises 58.
  EXPECT_EQ(errorOf([&] { fsoCall(u"MoveFile", {path("a.log"), path("out/b.log")}); }), 58);

  fsoCall(u"DeleteFile", {path("*.log")});
  EXPECT_TRUE(same(fsoCall(u"FileExists", {path("a.log")}), Bool(false)));
  // Once no file matches the pattern, deleting again raises 53.
  EXPECT_EQ(errorOf([&] { fsoCall(u"DeleteFile", {path("*.log")}); }), 53);
  // Making the file owner-read-only makes a plain delete raise 70; passing true as the second
  // argument deletes it anyway.
  QFile::setPermissions(dir.filePath("out/c.txt"), QFileDevice::ReadOwner);
  EXPECT_EQ(errorOf([&] { fsoCall(u"DeleteFile", {path("out/c.txt")}); }), 70);
  fsoCall(u"DeleteFile", {path("out/c.txt"), Bool(true)});
  EXPECT_TRUE(same(fsoCall(u"FileExists", {path("out/c.txt")}), Bool(false)));
}

// The target's mode bits decide, so this holds for root as for any user.
TEST_F(FileSystemObjectTest, CopyingOverAReadOnlyFileFailsAndKeepsIt) {
  write("new.txt", "new");
  QDir(dir.path()).mkpath("out");
  write("out/new.txt", "kept");
  QFile::setPermissions(dir.filePath("out/new.txt"), QFileDevice::ReadOwner);
  // The copy fails with 70 whether overwrite is left out or set to true, and when the file is
  // reached through a wildcard.
  EXPECT_EQ(errorOf([&] { fsoCall(u"CopyFile", {path("new.txt"), path("out/new.txt")}); }), 70);
  EXPECT_EQ(errorOf([&] { fsoCall(u"CopyFile", {path("new.txt"), path("out/new.txt"), Bool(true)}); }), 70);
  EXPECT_EQ(errorOf([&] { fsoCall(u"CopyFile", {path("n*.txt"), path("out/")}); }), 70);
  QDir(dir.path()).mkpath("tree");
  write("tree/new.txt", "tree");
  // A folder copy that reaches the same read-only file fails the same way, and the last check
  // shows the target still holds its old bytes.
  EXPECT_EQ(errorOf([&] { fsoCall(u"CopyFolder", {path("tree"), path("out")}); }), 70);
  EXPECT_EQ(read("out/new.txt"), QByteArray("kept"));
}

TEST_F(FileSystemObjectTest, CopiesMovesAndDeletesFolderTrees) {
  QDir(dir.path()).mkpath("src/sub");
  write("src/sub/f.txt", "F");
  // The target folder does not exist, so the whole tree is copied under the new name.
  fsoCall(u"CopyFolder", {path("src"), path("copy")});
  EXPECT_EQ(read("copy/sub/f.txt"), QByteArray("F"));
  // Copying onto the existing copy without overwrite raises 58.
  EXPECT_EQ(errorOf([&] { fsoCall(u"CopyFolder", {path("src"), path("copy"), Bool(false)}); }), 58);
  // Copying a folder into its own subtree raises 70.
  EXPECT_EQ(errorOf([&] { fsoCall(u"CopyFolder", {path("src"), path("src/sub/inner")}); }), 70);
  fsoCall(u"MoveFolder", {path("copy"), path("moved")});
  EXPECT_TRUE(same(fsoCall(u"FolderExists", {path("copy")}), Bool(false)));
  EXPECT_EQ(read("moved/sub/f.txt"), QByteArray("F"));
  fsoCall(u"DeleteFolder", {path("moved")});
  EXPECT_TRUE(same(fsoCall(u"FolderExists", {path("moved")}), Bool(false)));
  // Once a folder is gone, deleting it or getting it raises 76, while a missing file raises 53.
  EXPECT_EQ(errorOf([&] { fsoCall(u"DeleteFolder", {path("moved")}); }), 76);
  EXPECT_EQ(errorOf([&] { fsoCall(u"GetFolder", {path("moved")}); }), 76);
  EXPECT_EQ(errorOf([&] { fsoCall(u"GetFile", {path("src/none")}); }), 53);
}

TEST_F(FileSystemObjectTest, FileAndFolderObjectsDescribeAndListEntries) {
  QDir(dir.path()).mkpath("root/b");
  QDir(dir.path()).mkpath("root/a");
  write("root/z.txt", "12345");
  write("root/y.txt", "");
  const Variant folder = fsoCall(u"GetFolder", {path("root")});
  EXPECT_EQ(folder.toString(), dir.filePath("root"));  // default member Path
  EXPECT_TRUE(same(on(folder, u"Name", {}, CallKind::PropertyGet), S("root")));
  // Size adds the bytes of the files below the folder: 5 from z.txt and 0 from y.txt.
  EXPECT_TRUE(same(on(folder, u"Size", {}, CallKind::PropertyGet), L(5)));

  const Variant files = on(folder, u"Files", {}, CallKind::PropertyGet);
  EXPECT_TRUE(same(on(files, u"Count", {}, CallKind::PropertyGet), L(2)));
  QStringList names;
  for (const Variant& f : files.rawObject()->enumerate()) names << on(f, u"Name", {}, CallKind::PropertyGet).toString();
  // y.txt comes before z.txt although it was written second, so entries are listed by name, and
  // the folders a and b follow the same order.
  EXPECT_EQ(names, QStringList({"y.txt", "z.txt"}));
  QStringList folders;
  for (const Variant& f : on(folder, u"SubFolders", {}, CallKind::PropertyGet).rawObject()->enumerate())
    folders << on(f, u"Name", {}, CallKind::PropertyGet).toString();
  EXPECT_EQ(folders, QStringList({"a", "b"}));

  // Item finds "z.txt" from "Z.TXT", so the lookup ignores case.
  const Variant file = on(files, u"Item", {S("Z.TXT")}, CallKind::PropertyGet);
  EXPECT_TRUE(same(on(file, u"Size", {}, CallKind::PropertyGet), L(5)));
  // The modification date comes back with vartype 7.
  EXPECT_EQ(on(file, u"DateLastModified", {}, CallKind::PropertyGet).vartype(), 7);
  EXPECT_EQ(on(on(file, u"ParentFolder", {}, CallKind::PropertyGet), u"Path", {}, CallKind::PropertyGet).toString(),
            dir.filePath("root"));
  // Assigning Name renames the file on disk.
  on(file, u"Name", {S("renamed.txt")}, CallKind::PropertyLet);
  EXPECT_TRUE(same(fsoCall(u"FileExists", {path("root/renamed.txt")}), Bool(true)));
  // The File object still opens the file under its new name.
  const Variant stream = on(file, u"OpenAsTextStream");
  EXPECT_TRUE(same(on(stream, u"ReadAll"), S("12345")));
  on(file, u"Delete");
  EXPECT_TRUE(same(fsoCall(u"FileExists", {path("root/renamed.txt")}), Bool(false)));
}

}  // namespace
}  // namespace tarvix::scripting
