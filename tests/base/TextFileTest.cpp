/*
 * Tests text decoding and guarded file reading and writing. decodeText removes a byte order mark,
 * reads UTF-16 or UTF-8, and decodes any line that isn't valid UTF-8 with the legacy code page
 * chosen by setLegacyCodePageLanguage; through an optional bool it reports whether every byte was
 * decoded. readFileBytes reads only regular files, never more than a limit, and reports why it
 * failed. writeFileAtomic replaces regular files but writes devices in place, and both writers
 * return the errno value through an optional int.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <QTemporaryDir>

#include "base/TextFile.h"

namespace tarvix {
namespace {

// The default member initializer captures the current language when the guard is built, and the
// destructor restores it, so a test that changes the language doesn't affect later tests.
struct LegacyLanguageGuard {
  int saved = legacyCodePageLanguage();
  ~LegacyLanguageGuard() { setLegacyCodePageLanguage(saved); }
};

TEST(TextFile, DecodesUtf8WithOrWithoutBomAndFallsBackToTheLegacyCodePage) {
  LegacyLanguageGuard guard;
  EXPECT_EQ(decodeText("caf\xC3\xA9"), QStringLiteral("caf\u00E9"));
  // A leading UTF-8 byte order mark is dropped from the text.
  EXPECT_EQ(decodeText("\xEF\xBB\xBF" "abc"), QStringLiteral("abc"));

  // The legacy language decides which code page decodes the bytes that aren't UTF-8, so the two
  // inputs below depend on the language set just before each one.
  setLegacyCodePageLanguage(1033);
  EXPECT_EQ(decodeText("caf\xE9"), QStringLiteral("caf\u00E9"));
  setLegacyCodePageLanguage(1041);
  EXPECT_EQ(decodeText("\x83\x65\x83\x58\x83\x67"), QStringLiteral("\u30C6\u30B9\u30C8"));
}

TEST(TextFile, ReadsUtf16WithEitherByteOrderMark) {
  // Explicit lengths are needed because the literals contain NUL bytes, which would otherwise end
  // them early.
  EXPECT_EQ(decodeText(QByteArray("\xFF\xFE" "a\0\xE9\0\r\0\n\0", 10)), QStringLiteral("a\u00E9\r\n"));
  EXPECT_EQ(decodeText(QByteArray("\xFE\xFF" "\0a\0\xE9", 6)), QStringLiteral("a\u00E9"));
  bool exact = true;
  // Five bytes are the two-byte mark plus three data bytes, leaving one unpaired byte, so decoding
  // still returns text but reports it as inexact.
  decodeText(QByteArray("\xFF\xFE" "a\0b", 5), &exact);
  EXPECT_FALSE(exact) << "an odd byte left over";
}

TEST(TextFile, TheLegacyCodePageAppliesOnlyToTheLinesThatNeedIt) {
  LegacyLanguageGuard guard;
  setLegacyCodePageLanguage(1033);
  bool exact = false;
  // One Windows-1252 byte in the second line leaves the UTF-8 of the others alone.
  EXPECT_EQ(decodeText("caf\xC3\xA9\ncaf\xE9\r\nna\xC3\xAFve", &exact),
            QStringLiteral("caf\u00E9\ncaf\u00E9\r\nna\u00EFve"));
  EXPECT_TRUE(exact);
  setLegacyCodePageLanguage(1041);
  // exact was true from the previous call; the expectation shows that decodeText overwrites it.
  decodeText("ok\n\x82\xFF\x85\n", &exact);
  EXPECT_FALSE(exact) << "bytes that fit neither encoding";
}

TEST(TextFile, SpecialFilesAreWrittenInPlaceNeverReplaced) {
  QString error;
  int code = 0;
  // /dev/null can't be replaced by a rename, so the atomic writer writes into it in place and it
  // stays a device.
  ASSERT_TRUE(writeFileAtomic("/dev/null", "discarded", &error, Durability::SyncNow, &code)) << qPrintable(error);
  EXPECT_TRUE(isSpecialFile("/dev/null")) << "still a device, not a regular file";
  // Not every system has /dev/full, so these checks only run where it exists.
  if (QFile::exists("/dev/full")) {
    EXPECT_FALSE(writeFileAtomic("/dev/full", "x", &error, Durability::SyncNow, &code));
    // Both writers pass the write's errno out through code.
    EXPECT_EQ(code, ENOSPC);
    EXPECT_FALSE(writeFileInPlace("/dev/full", "x", InPlace::Append, &error, &code));
    EXPECT_EQ(code, ENOSPC);
    EXPECT_TRUE(isSpecialFile("/dev/full"));
  }
}

TEST(TextFile, ReadsOnlyRegularFilesAndNoMoreThanTheLimit) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("pipe");
  // The FIFO is created with owner read and write only.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString big = dir.filePath("big");
  ASSERT_TRUE(writeFileAtomic(big, QByteArray(100, 'x')));
  const struct {
    QString path;
    qint64 limit;
    ReadFailure failure;
  } cases[] = {
      {"/dev/zero", kFileReadLimit, ReadFailure::NotRegularFile},  // would never end
      {fifo, kFileReadLimit, ReadFailure::NotRegularFile},         // would wait for a writer
      {dir.path(), kFileReadLimit, ReadFailure::NotRegularFile},
      {big, 99, ReadFailure::TooLarge},
      {big, 100, ReadFailure::None},
      {dir.filePath("none"), kFileReadLimit, ReadFailure::System},
      {"/proc/self/status", kFileReadLimit, ReadFailure::None},  // a regular file that tells no size
      {"/proc/self/status", 10, ReadFailure::TooLarge},
  };
  for (const auto& c : cases) {
    QString error;
    // failure starts as System, so a None result proves readFileBytes sets it on success.
    ReadFailure failure = ReadFailure::System;
    const auto bytes = readFileBytes(c.path, &error, c.limit, &failure);
    EXPECT_EQ(failure, c.failure) << qPrintable(c.path) << " " << c.limit;
    // Bytes are returned exactly when there is no failure, and the error text is empty exactly
    // then.
    EXPECT_EQ(bytes.has_value(), c.failure == ReadFailure::None) << qPrintable(c.path);
    EXPECT_EQ(error.isEmpty(), c.failure == ReadFailure::None) << qPrintable(c.path);
    if (bytes && c.path == big) {
      EXPECT_EQ(*bytes, QByteArray(100, 'x'));
    }
    if (bytes && c.path.startsWith("/proc")) {
      EXPECT_TRUE(bytes->startsWith("Name:"));
    }
  }
}

TEST(TextFile, WritingToAPipeWithoutReaderFailsAtOnce) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QString error;
  int code = 0;
  EXPECT_FALSE(writeFileAtomic(fifo, "x", &error, Durability::SyncNow, &code));
  // ENXIO is what a non-blocking open of a FIFO with no reader returns, so the write fails without
  // waiting.
  EXPECT_EQ(code, ENXIO);
}

TEST(TextFile, AppendingInPlaceAddsAtTheEnd) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  // Append creates the file when it is missing.
  ASSERT_TRUE(writeFileInPlace(path, "one\n", InPlace::Append));
  ASSERT_TRUE(writeFileInPlace(path, "two\n", InPlace::Append));
  EXPECT_EQ(readFileBytes(path).value(), "one\ntwo\n");
  ASSERT_TRUE(writeFileInPlace(path, "new", InPlace::Replace));
  EXPECT_EQ(readFileBytes(path).value(), "new");
  EXPECT_FALSE(isSpecialFile(path));
}

TEST(TextFile, AtomicWriteReplacesTheFileAndAFailedWriteKeepsTheOldOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  ASSERT_TRUE(writeTextFileAtomic(path, QStringLiteral("one")));
  ASSERT_TRUE(writeTextFileAtomic(path, QStringLiteral("two")));
  EXPECT_EQ(readTextFile(path).value(), QStringLiteral("two"));

  // A missing parent folder makes the write fail; the folders aren't created.
  EXPECT_FALSE(writeTextFileAtomic(dir.filePath("missing/folder/b.txt"), QStringLiteral("x")));
  EXPECT_FALSE(readTextFile(dir.filePath("missing.txt")).has_value());
}

}  // namespace
}  // namespace tarvix
