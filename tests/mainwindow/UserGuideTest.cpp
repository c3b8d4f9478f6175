#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "lang/modLocale.h"
#include "mainwindow/UserGuide.h"
#include "support/ScriptedPrompts.h"

namespace tarvix::test {
namespace {

// A temporary folder tree for program and guide folders; English texts.
class UserGuide : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

  QString folder(const QString& relative) const {
    QDir().mkpath(root.filePath(relative));
    return root.filePath(relative);
  }
  QString touch(const QString& relative) const {
    const QString path = root.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }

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
  for (const auto& c : cases) EXPECT_EQ(GuideFileName(c.language), QString::fromLatin1(c.file)) << c.language;
}

TEST_F(UserGuide, IsLookedForBesideTheProgramFolderThenInTheInstalledDataFolder) {
  // Nothing there: the Doc folder beside the program folder, as in Tool/Bin -> Tool/Doc.
  const QString bin = folder("Tool/Bin");
  EXPECT_EQ(GuidePath(1033, bin), root.filePath("Tool/Doc/IxoScript_UsersGuide_en.pdf"));

  // An installed program: <prefix>/bin finds <prefix>/share/tarvix/Doc.
  const QString prefixBin = folder("usr/bin");
  const QString installed = touch("usr/share/tarvix/Doc/IxoScript_UsersGuide_ja.pdf");
  EXPECT_EQ(GuidePath(1041, prefixBin), installed);
  EXPECT_EQ(GuidePath(1033, prefixBin), root.filePath("usr/Doc/IxoScript_UsersGuide_en.pdf"));

  // A guide beside the program folder comes first.
  const QString beside = touch("usr/Doc/IxoScript_UsersGuide_ja.pdf");
  EXPECT_EQ(GuidePath(1041, prefixBin), beside);
}

TEST_F(UserGuide, OpensTheGuideOfTheLanguageWithTheOpenVerb) {
  const QString bin = folder("app/bin");
  const QString japanese = touch("app/Doc/IxoScript_UsersGuide_ja.pdf");
  QStringList calls;
  const ViewerStart viewer = [&](const QString& verb, const QString& file, int show) {
    calls << QStringLiteral("%1 %2 %3").arg(verb, file).arg(show);
    return ProcessHandle(4242);
  };
  EXPECT_TRUE(OpenUsersGuide(1041, bin, viewer));
  EXPECT_EQ(calls, QStringList{QStringLiteral("open %1 1").arg(japanese)});
  EXPECT_TRUE(prompts.records.empty());
}

TEST_F(UserGuide, AViewerThatDoesNotStartShowsText262WithTheWarningIcon) {
  const ViewerStart noViewer = [](const QString&, const QString&, int) { return ProcessHandle(0); };
  touch("app/Doc/IxoScript_UsersGuide_en.pdf");
  EXPECT_FALSE(OpenUsersGuide(1033, folder("app/bin"), noViewer));
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].text, LStr(262));
  EXPECT_EQ(prompts.records[0].style, int(MsgBox::Exclamation));
}

TEST_F(UserGuide, AMissingGuideFailsThroughTheShellWithoutStartingAnything) {
  EXPECT_FALSE(OpenUsersGuide(1033, folder("empty/bin")));
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].text, LStr(262));
  EXPECT_FALSE(LStr(262).isEmpty());
}

}  // namespace
}  // namespace tarvix::test
