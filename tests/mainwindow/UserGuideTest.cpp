/*
 * Tests how the user's guide is found and opened. GuideFileName picks the PDF name for a language.
 * GuidePath looks in the Doc folder beside the program folder, then in an installed
 * share/tarvix/Doc folder. OpenUsersGuide starts a viewer through a ViewerStart callback, falls
 * back to the HTML page beside the PDF, and then offers to open the folder. Each test builds its
 * folder tree under the fixture's temporary directory, and ScriptedPrompts records the message
 * boxes and supplies their answers. The last test reads the real build output under TARVIX_BIN_DIR
 * and skips when no guide was built.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "lang/modLocale.h"
#include "mainwindow/UserGuide.h"
#include "support/ScriptedPrompts.h"

namespace tarvix::test {
namespace {

// A temporary folder tree for program and guide folders; English texts.
class UserGuide : public ::testing::Test {
 protected:
  // Loads the language resources once for the suite so LStr and LFormat return the texts the
  // expectations compare against.
  static void SetUpTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

  // Creates the folder and its parents under the temporary root and returns its absolute path; an
  // existing folder is left as it is.
  QString folder(const QString& relative) const {
    QDir().mkpath(root.filePath(relative));
    return root.filePath(relative);
  }
  // Creates an empty file, making its parent folders first; the QFile closes on return, so the
  // file exists with zero bytes, and the expectation fails the test if it cannot be created.
  QString touch(const QString& relative) const {
    const QString path = root.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }

  // Removed with its contents when the fixture is destroyed, so each test starts from an empty
  // tree.
  QTemporaryDir root;
  ScriptedPrompts prompts;
};

TEST_F(UserGuide, TheJapaneseGuideOnlyForJapanese) {
  const struct {
    int language;
    const char* file;
  } cases[] = {
      {1041, "IxoScript_UsersGuide_ja.pdf"},
      {1033, "IxoScript_UsersGuide_en.pdf"},
      {1031, "IxoScript_UsersGuide_en.pdf"},
      {0, "IxoScript_UsersGuide_en.pdf"},
  };
  // Only 1041 gets the _ja name; 1033, 1031 and even 0 all get the _en guide.
  for (const auto& c : cases) EXPECT_EQ(GuideFileName(c.language), QString::fromLatin1(c.file)) << c.language;
}

TEST_F(UserGuide, IsLookedForBesideTheProgramFolderThenInTheInstalledDataFolder) {
  // Nothing there: the Doc folder beside the program folder, as in Tool/Bin -> Tool/Doc.
  const QString bin = folder("Tool/Bin");
  // With no guide anywhere, GuidePath still returns a path: the Doc folder that is a sibling of
  // Bin, which a message can then name.
  EXPECT_EQ(GuidePath(1033, bin), root.filePath("Tool/Doc/IxoScript_UsersGuide_en.pdf"));

  // An installed program: <prefix>/bin finds <prefix>/share/tarvix/Doc.
  const QString prefixBin = folder("usr/bin");
  const QString installed = touch("usr/share/tarvix/Doc/IxoScript_UsersGuide_ja.pdf");
  // The _ja guide exists only under share/tarvix/Doc and is found there; the _en guide exists
  // nowhere, so the answer falls back to the sibling usr/Doc path.
  EXPECT_EQ(GuidePath(1041, prefixBin), installed);
  EXPECT_EQ(GuidePath(1033, prefixBin), root.filePath("usr/Doc/IxoScript_UsersGuide_en.pdf"));

  // A guide beside the program folder comes first.
  const QString beside = touch("usr/Doc/IxoScript_UsersGuide_ja.pdf");
  // Now both usr/Doc and usr/share/tarvix/Doc hold the _ja guide, and the sibling folder wins.
  EXPECT_EQ(GuidePath(1041, prefixBin), beside);
}

TEST_F(UserGuide, OpensTheGuideOfTheLanguageWithTheOpenVerb) {
  const QString bin = folder("app/bin");
  const QString japanese = touch("app/Doc/IxoScript_UsersGuide_ja.pdf");
  QStringList calls;
  // Records each start as "verb file show" and returns a non-zero handle, which OpenUsersGuide
  // takes as success.
  const ViewerStart viewer = [&](const QString& verb, const QString& file, int show) {
    calls << QStringLiteral("%1 %2 %3").arg(verb, file).arg(show);
    return ProcessHandle(4242);
  };
  EXPECT_TRUE(OpenUsersGuide(1041, bin, viewer));
  EXPECT_EQ(calls, QStringList{QStringLiteral("open %1 1").arg(japanese)});
  EXPECT_TRUE(prompts.records.empty());
}

TEST_F(UserGuide, AGuideThatCannotBeOpenedIsNamedWithTheReason) {
  const QString bin = folder("app/bin");
  const QString pdf = root.filePath("app/Doc/IxoScript_UsersGuide_en.pdf");
  const QString page = root.filePath("app/Doc/IxoScript_UsersGuide_en.html");
  const QString docFolder = root.filePath("app/Doc");
  // The page path keeps the folder and base name and swaps .pdf for .html.
  EXPECT_EQ(GuidePagePath(pdf), page);
  const struct {
    const char* name;
    bool pdfThere;
    bool pageThere;
    bool browser;  // a program takes web pages (none takes PDF documents)
    int answer;    // to the offer to open the folder
    QStringList opened;
    bool result;
    QString message;  // after text 262 and a line break; empty: no message
  } cases[] = {
      {"missing", false, false, true, 0, {}, false, LFormat(25020, pdf)},
      {"web page instead", true, true, true, 0, {pdf, page}, true, {}},
      {"no viewer, folder declined", true, false, true, MsgBox::No, {pdf}, false, LFormat(25021, pdf)},
      {"no viewer, folder opened", true, false, true, MsgBox::Yes, {pdf, docFolder}, false, LFormat(25021, pdf)},
      {"no browser either", true, true, false, MsgBox::No, {pdf, page}, false, LFormat(25021, pdf)},
  };
  // Each case rebuilds app/Doc from nothing and resets the prompts, so files and answers from the
  // previous case do not carry over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(root.filePath("app/Doc")).removeRecursively();
    if (c.pdfThere) touch("app/Doc/IxoScript_UsersGuide_en.pdf");
    if (c.pageThere) touch("app/Doc/IxoScript_UsersGuide_en.html");
    prompts.records.clear();
    prompts.answers = {c.answer};
    QStringList opened;
    const ViewerStart viewer = [&](const QString& verb, const QString& file, int) {
      EXPECT_EQ(verb, QStringLiteral("open"));
      opened << file;
      // Only an .html start with a browser present returns a non-zero handle (7); every PDF start
      // returns 0, as if no PDF viewer were set up.
      return ProcessHandle(file.endsWith(QStringLiteral(".html")) && c.browser ? 7 : 0);
    };
    // Trace of "no viewer, folder opened": the PDF start returns 0, there is no page to try,
    // message 25021 appears, and the Yes answer opens the Doc folder through the same callback;
    // the result is still false.
    EXPECT_EQ(OpenUsersGuide(1033, bin, viewer), c.result);
    EXPECT_EQ(opened, c.opened);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(prompts.records.empty());
      continue;
    }
    ASSERT_EQ(prompts.records.size(), 1u);
    // The box text is text 262, a line break, then the case's message, and the box must use the
    // exclamation icon.
    EXPECT_EQ(prompts.records[0].text, LStr(262) + u'\n' + c.message);
    EXPECT_EQ(MsgBox::iconOf(prompts.records[0].style), int(MsgBox::Exclamation));
  }
}

// The build writes the web page of each guide beside its PDF, where the
// Help menu looks when no PDF viewer is set up.
TEST_F(UserGuide, TheBuildPutsTheWebPageBesideEachGuide) {
  for (int language : {1033, 1041}) {
    // Looks the guide up from the real build's binary folder, so the result depends on what the
    // build produced.
    const QString guide = GuidePath(language, QStringLiteral(TARVIX_BIN_DIR));
    if (!QFileInfo::exists(guide)) GTEST_SKIP() << "the guide is not built on this machine";
    QFile page(GuidePagePath(guide));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QByteArray html = page.readAll();
    // Self-contained means styles inline and images embedded as base64 data URIs, not linked
    // files.
    EXPECT_TRUE(html.contains("<style>")) << "self-contained";
    EXPECT_TRUE(html.contains("data:image/png;base64,"));
  }
}

}  // namespace
}  // namespace tarvix::test
