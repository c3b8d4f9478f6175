/*
 * Checks clsProfile, a reader and writer for sectioned "key=value" files, against a fresh
 * temporary folder per test. Each test writes raw bytes with writeBytes, builds a clsProfile on
 * the path, and checks what GetString, GetInt and GetSectNames return, or compares the bytes that
 * WriteString and DeleteSection leave behind through fileBytes. The tests expect every read to see
 * the file as it is now, every successful write to rewrite the whole file as UTF-8 with CR LF line
 * ends, and every refused or failed write to leave the old bytes untouched. The legacy code page
 * tests change a process-wide setting and put the saved value back at their end.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <climits>

#include "base/TextFile.h"
#include "profile/clsProfile.h"

namespace tarvix {
namespace {

// A missing file reads as "<missing>" rather than as an empty array, so it can never compare equal
// to an expected empty or real content.
QByteArray fileBytes(const QString& path) { return readFileBytes(path).value_or("<missing>"); }

// An ASSERT failure in this void helper returns only from the helper, so the calling test goes on
// with whatever the file holds.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

class ProfileTest : public ::testing::Test {
 protected:
  // Every fixture owns its own QTemporaryDir, so paths never collide between tests and the folder
  // goes away with the fixture.
  QString path(const QString& name = QStringLiteral("p.ini")) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

// One file that holds every shape a hand-edited or Windows-made file may have.
constexpr const char kSample[] =
    "; leading comment\n"
    "stray=before any section\n"
    "[General]\n"
    "Name =  Alpha  \n"
    "Quoted = \"  padded  \"\n"
    "Single='x'\n"
    "Mismatched=\"x'\n"
    "Empty=\n"
    "Equals=a=b\n"
    "Dup=first\n"
    "dup=second\n"
    "; hidden=comment\n"
    "Number= 42abc\n"
    "Negative=-17\n"
    "Plus=+5\n"
    "Text=abc\n"
    "Huge=99999999999\n"
    "NegHuge=-99999999999\n"
    "[general]\n"
    "Name=shadowed\n"
    "  [ Other ]  \n"
    "Key=v\r\n";

TEST_F(ProfileTest, ReadsValuesByTheFileRules) {
  writeBytes(path(), kSample);
  const clsProfile profile(path());
  // The default is a value no entry of kSample holds, so a result equal to it means the lookup
  // found nothing.
  const QString unknown = QStringLiteral("Unkown");
  struct Case {
    const char* section;
    const char* key;
    QString expected;
  };
  const Case cases[] = {
      {"General", "Name", "Alpha"},
      {"GENERAL", "name", "Alpha"},          // no letter case; first section wins
      {" General ", " Name ", "Alpha"},      // names are trimmed
      {"General", "Quoted", "  padded  "},   // one pair of quotes, inner blanks kept
      {"General", "Single", "x"},
      {"General", "Mismatched", "\"x'"},
      {"General", "Empty", ""},              // empty value, not the default
      {"General", "Equals", "a=b"},          // value runs from the first "="
      {"General", "Dup", "first"},           // first key wins
      {"General", "; hidden", unknown},      // comments are not entries
      {"General", "Missing", unknown},
      {"Missing", "Name", unknown},
      {"", "stray", unknown},                // lines before any section are not entries
      {"Other", "Key", "v"},                 // blanks around the header, CR LF line end
  };
  for (const Case& c : cases) {
    // Streaming section and key names the failing case, since all cases share one EXPECT line.
    EXPECT_EQ(profile.GetString(c.section, c.key, unknown), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(ProfileTest, ReadsTheLeadingDecimalNumber) {
  writeBytes(path(), kSample);
  const clsProfile profile(path());
  // Digits are read only up to the first non-digit after an optional sign, so " 42abc" gives 42
  // and "+5" gives 5. "Text" and "Empty" give 0, not the default, because their keys exist; only
  // "Missing" gives -1. Values beyond int clamp, so 99999999999 gives INT_MAX and its negative
  // gives INT_MIN instead of wrapping.
  const std::pair<const char*, int> cases[] = {
      {"Number", 42},      {"Negative", -17}, {"Plus", 5},        {"Text", 0},
      {"Empty", 0},        {"Missing", -1},   {"Huge", INT_MAX}, {"NegHuge", INT_MIN},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(profile.GetInt("General", key, -1), expected) << key;
}

TEST_F(ProfileTest, ListsSectionNamesInFileOrder) {
  writeBytes(path(), kSample);
  // "General" and "general" are both listed, even though lookups reach only the first. The header
  // "  [ Other ]  " comes back trimmed, and the stray line before any header yields no name.
  EXPECT_EQ(clsProfile(path()).GetSectNames(), QStringList({"General", "general", "Other"}));
}

TEST_F(ProfileTest, AMissingFileReadsAsDefaultsAndIsNotCreatedByReading) {
  const clsProfile profile(path());
  EXPECT_TRUE(profile.GetSectNames().isEmpty());
  EXPECT_EQ(profile.GetString("S", "K", "Unkown"), "Unkown");
  EXPECT_EQ(profile.GetInt("S", "K", -1), -1);
  EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ProfileTest, WritesCreateReplaceAndAppendWhileOtherLinesSurvive) {
  clsProfile profile(path());
  // The first write creates the file with its header; the second lands in the same section.
  ASSERT_TRUE(profile.WriteString("New", "A", "1"));  // creates the file
  ASSERT_TRUE(profile.WriteString("New", "B", "2"));
  EXPECT_EQ(fileBytes(path()), "[New]\r\nA=1\r\nB=2\r\n");

  // Hand-written content with LF ends and no line end on "X=1", to check that writes keep every
  // other line.
  writeBytes(path(),
             "; keep me\n"
             "[One]\n"
             "Key = old\n"
             "\n"
             "; trailing comment of One\n"
             "[Two]\n"
             "X=1");
  ASSERT_TRUE(profile.WriteString("one", "KEY", "new"));   // replaces, keeps the key's spelling
  ASSERT_TRUE(profile.WriteString("ONE", "Added", "a"));   // after the last entry of its section
  ASSERT_TRUE(profile.WriteString("Three", "Z", "z"));     // a new section goes to the end
  // Every line, including the one that had no line end, now ends in CR LF. The replaced line lost
  // the blanks around "=" but kept the spelling "Key".
  EXPECT_EQ(fileBytes(path()),
            "; keep me\r\n"
            "[One]\r\n"
            "Key=new\r\n"
            "Added=a\r\n"
            "\r\n"
            "; trailing comment of One\r\n"
            "[Two]\r\n"
            "X=1\r\n"
            "[Three]\r\n"
            "Z=z\r\n");
  // The same object reads back its own write without being rebuilt.
  EXPECT_EQ(profile.GetString("One", "Added", ""), "a");
}

TEST_F(ProfileTest, DeleteSectionRemovesTheFirstMatchWithItsEntries) {
  // "[A]" and "[a]" name the same section, and "; note" lies inside the first one, before "[b]".
  writeBytes(path(), "[A]\nx=1\n; note\n[b]\ny=2\n[a]\nz=3\n");
  clsProfile profile(path());
  ASSERT_TRUE(profile.DeleteSection("a"));
  // The first match goes together with its entries and its comment line; the later "[a]" stays.
  EXPECT_EQ(fileBytes(path()), "[b]\r\ny=2\r\n[a]\r\nz=3\r\n");
  // With the first "[A]" gone, the lookup now lands on the later "[a]".
  EXPECT_EQ(profile.GetString("A", "z", ""), "3");

  // Deleting every listed name empties the file, duplicates included.
  for (const QString& name : profile.GetSectNames()) ASSERT_TRUE(profile.DeleteSection(name));
  EXPECT_TRUE(profile.GetSectNames().isEmpty());

  // Deleting from a file that does not exist counts as success and creates nothing.
  clsProfile missing(path("missing.ini"));
  EXPECT_TRUE(missing.DeleteSection("A"));
  EXPECT_FALSE(QFile::exists(path("missing.ini")));
}

// Each value replaces the one before under one key and is read by a new object, so only the file's
// content can make it match. Reads trim blanks and strip one pair of quotes, so blanks and quotes
// can only survive if the writer protects them.
TEST_F(ProfileTest, ValuesReadBackExactlyAsWritten) {
  clsProfile profile(path());
  const QString values[] = {"", " lead", "trail ", "\"quoted\"", "'single'", "\"", "a = b", "caf\u00E9 \u30C6"};
  for (const QString& value : values) {
    ASSERT_TRUE(profile.WriteString("S", "K", value)) << value.toStdString();
    EXPECT_EQ(clsProfile(path()).GetString("S", "K", "default"), value) << value.toStdString();
  }
}

// Line breaks in a value or a section, an empty section or key, and keys holding "=", a header or
// a comment mark are all refused.
TEST_F(ProfileTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
  clsProfile profile(path());
  ASSERT_TRUE(profile.WriteString("S", "K", "v"));
  const QByteArray before = fileBytes(path());
  const std::tuple<const char*, const char*, const char*> refused[] = {
      {"S", "K", "two\nlines"}, {"S", "K", "cr\rhere"}, {"S\n[Evil]", "K", "v"}, {"", "K", "v"},
      {"S", "", "v"},           {"S", "a=b", "v"},      {"S", "[x]", "v"},      {"S", ";x", "v"},
  };
  for (const auto& [section, key, value] : refused) {
    EXPECT_FALSE(profile.WriteString(section, key, value)) << section << "/" << key << "/" << value;
  }
  // Refused writes leave the file byte for byte as it was.
  EXPECT_EQ(fileBytes(path()), before);
}

TEST_F(ProfileTest, ReadsLegacyCodePageBomAndLfFilesAndWritesUtf8WithCrLf) {
  // The bytes before the header must be skipped, and the UTF-8 body is decoded as is.
  writeBytes(path(), "\xEF\xBB\xBF[S]\nK=caf\xC3\xA9\n");
  EXPECT_EQ(clsProfile(path()).GetString("S", "K", ""), QStringLiteral("caf\u00E9"));

  // The legacy code page setting is global to the process, so it is saved here and restored at the
  // end for the tests that follow.
  const int savedLanguage = legacyCodePageLanguage();
  setLegacyCodePageLanguage(1033);
  // The single byte in this value is not valid UTF-8, so it decodes through the legacy setting.
  writeBytes(path(), "[S]\r\nK=caf\xE9\r\n");
  clsProfile profile(path());
  EXPECT_EQ(profile.GetString("S", "K", ""), QStringLiteral("caf\u00E9"));
  ASSERT_TRUE(profile.WriteString("S", "L", "x"));
  // The write re-encodes the whole file, so the untouched K line also changes to its UTF-8 bytes.
  EXPECT_EQ(fileBytes(path()), "[S]\r\nK=caf\xC3\xA9\r\nL=x\r\n");
  setLegacyCodePageLanguage(savedLanguage);
}

TEST_F(ProfileTest, ReadsUtf16FilesAndCrOnlyLineEnds) {
  // An explicit length is given because the data holds zero bytes, which would otherwise end the
  // literal early. The two files differ in byte order.
  writeBytes(path(), QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\xE9\0", 18));
  EXPECT_EQ(clsProfile(path()).GetString("S", "K", ""), QStringLiteral("\u00E9"));
  writeBytes(path(), QByteArray("\xFE\xFF\0[\0S\0]\0\n\0K\0=\0v", 16));
  EXPECT_EQ(clsProfile(path()).GetString("S", "K", ""), "v");

  // Lines ended by CR alone must still split into entries and sections.
  writeBytes(path(), "[S]\rA=1\rB=2\r[T]\rC=3\r");
  clsProfile mac(path());
  EXPECT_EQ(mac.GetString("S", "B", ""), "2");
  EXPECT_EQ(mac.GetSectNames(), QStringList({"S", "T"}));
  ASSERT_TRUE(mac.WriteString("T", "D", "4"));
  // After a write, the CR-only ends come out as CR LF.
  EXPECT_EQ(fileBytes(path()), "[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\nD=4\r\n");
}

TEST_F(ProfileTest, OneLegacyLineKeepsTheOthersAndAnUndecodableFileIsNeverRewritten) {
  const int savedLanguage = legacyCodePageLanguage();
  setLegacyCodePageLanguage(1033);
  // Line A is valid UTF-8 and line B is not. Each line decodes on its own, so both end up as the
  // same UTF-8 bytes after the write.
  writeBytes(path(), "[S]\r\nA=caf\xC3\xA9\r\nB=caf\xE9\r\n");
  clsProfile profile(path());
  ASSERT_TRUE(profile.WriteString("S", "C", "x"));
  EXPECT_EQ(fileBytes(path()), "[S]\r\nA=caf\xC3\xA9\r\nB=caf\xC3\xA9\r\nC=x\r\n");

  // Under this setting the A value cannot be decoded at all. Other lines still read, but writes
  // and deletes return false, so a file that cannot be read in full is never rewritten.
  setLegacyCodePageLanguage(1041);
  const QByteArray undecodable("[S]\r\nA=\x82\xFF\x85\r\nB=plain\r\n");
  writeBytes(path(), undecodable);
  clsProfile damaged(path());
  EXPECT_EQ(damaged.GetString("S", "B", ""), "plain");
  EXPECT_FALSE(damaged.WriteString("S", "C", "x"));
  EXPECT_FALSE(damaged.DeleteSection("S"));
  EXPECT_EQ(fileBytes(path()), undecodable);
  setLegacyCodePageLanguage(savedLanguage);
}

TEST_F(ProfileTest, ChangesMadeElsewhereAreSeen) {
  // The two objects share one path, so the reader must not keep values it read before the write.
  clsProfile reader(path());
  clsProfile writer(path());
  EXPECT_EQ(reader.GetString("S", "K", "none"), "none");
  ASSERT_TRUE(writer.WriteString("S", "K", "1"));
  EXPECT_EQ(reader.GetString("S", "K", "none"), "1");

  // The replacement and the in-place rewrite change the file by two different routes, and the
  // reader must see both. Removing the file brings the default back.
  ASSERT_TRUE(writeTextFileAtomic(path(), "[S]\r\nK=2\r\n"));  // replaced by another program
  EXPECT_EQ(reader.GetString("S", "K", "none"), "2");
  writeBytes(path(), "[S]\nK=three\n");  // rewritten in place
  EXPECT_EQ(reader.GetString("S", "K", "none"), "three");
  QFile::remove(path());
  EXPECT_EQ(reader.GetString("S", "K", "none"), "none");
}

// Makes every write beyond `bytes` fail, as a full disk does, even for root.
class FileSizeLimit {
 public:
  // Only the soft limit changes. SIGXFSZ is ignored so that a write beyond the limit fails with an
  // error instead of ending the process. The destructor restores the limit first and the handler
  // after it.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_{};
};

TEST_F(ProfileTest, ARefusedWriteReturnsFalseAndKeepsTheOldFile) {
  clsProfile profile(path());
  ASSERT_TRUE(profile.WriteString("S", "K", "old"));
  const QByteArray before = fileBytes(path());
  {
    // A 200-character value cannot fit in 64 bytes, so the write fails. The inner scope lifts the
    // limit before the checks that follow read the file.
    FileSizeLimit limit(64);
    EXPECT_FALSE(profile.WriteString("S", "Long", QString(200, u'x')));
  }
  // The old file survives the failed write, and neither the new key nor a change to K shows up in
  // later reads.
  EXPECT_EQ(fileBytes(path()), before);
  EXPECT_EQ(profile.GetString("S", "Long", "none"), "none");
  EXPECT_EQ(profile.GetString("S", "K", ""), "old");

  // A folder that does not exist makes the write fail without creating anything.
  clsProfile nowhere(path("missing-folder/p.ini"));
  EXPECT_FALSE(nowhere.WriteString("S", "K", "v"));
  EXPECT_EQ(nowhere.GetString("S", "K", "none"), "none");
}

}  // namespace
}  // namespace tarvix
