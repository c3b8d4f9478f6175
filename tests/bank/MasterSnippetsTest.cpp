#include <QDir>
#include <QElapsedTimer>

#include "bank/BankIntegrity.h"
#include "bank/BankNames.h"
#include "bank/ProgramBank.h"
#include "engine/instance/IxoScript.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

constexpr qint64 kLongestRunMs = 20000;

// Every program of the masters the build made runs as written: added to a
// project as the bank window adds it, its Main runs to the end without an
// error and prints something. The temporary folder the snippets use is the
// fixture's own, so that they depend on nothing the machine's holds.
class MasterSnippets : public ProjectFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("tmp")));
    qputenv("TMPDIR", path(QStringLiteral("tmp")).toLocal8Bit());
  }
  void TearDown() override { qputenv("TMPDIR", savedTemp_); }

 private:
  QByteArray savedTemp_ = qgetenv("TMPDIR");
};

TEST_P(MasterSnippets, EveryProgramRunsInTheEngine) {
  const QString lang = QString::fromLatin1(GetParam());
  const BankFiles files = BankFiles::in(QStringLiteral(TARVIX_BIN_DIR), folder.path(), lang);
  ASSERT_TRUE(QFile::exists(files.master));
  EXPECT_EQ(BankProblems(files.master), QStringList());
  ProgramBank bank(files);
  ASSERT_TRUE(bank.InitBank());
  const auto categories = bank.ReadCategories();
  ASSERT_TRUE(categories);
  EXPECT_GE(categories->size(), 8u);
  bool listed = false;
  for (const BankCategory& category : *categories) {
    EXPECT_FALSE(category.programs.empty()) << category.name.toStdString();
    for (const BankProgramRow& program : category.programs) {
      const std::string name = program.titlePath.toStdString();
      EXPECT_TRUE(ValidateBankName(category.name) && ValidateBankName(TitleOfPath(program.titlePath))) << name;
      const auto readme = bank.ReadTexts({category.id, category.name}, program.id, BankText::Readme);
      EXPECT_GT(readme.value_or(QString()).size(), 40) << name;
      // The readme box wraps lines itself: a paragraph is one line, and only
      // indented example lines follow a line that does not end a paragraph.
      const QStringList lines = readme.value_or(QString()).split(u'\n');
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const bool follows = !lines[i].isEmpty() && !lines[i].startsWith(u' ') && !lines[i - 1].isEmpty() &&
                             !lines[i - 1].startsWith(u' ') && !lines[i - 1].endsWith(u':');
        EXPECT_FALSE(follows) << name << ": a break inside a paragraph before \"" << lines[i].toStdString() << '"';
      }
      const auto source = bank.ReadTexts({category.id, category.name}, program.id, BankText::Source);
      ASSERT_TRUE(source) << name;
      ASSERT_TRUE(project->AddIxoScript(QString(), QStringLiteral("Main"), true, false, false, *source)) << name;
      engine::IxoScript* script = project->scripts().instances().rbegin()->second.get();
      script->startScript(1);
      // The snippets wait with Ext.Delay, which follows the real clock.
      QElapsedTimer clock;
      clock.start();
      while (script->scriptState() == 1 && clock.elapsed() < kLongestRunMs) runUntil([] { return false; }, 10);
      EXPECT_EQ(script->scriptState(), 0) << name << "\n" << script->output().join(u'\n').toStdString();
      EXPECT_FALSE(script->output().isEmpty()) << name;
      if (source->contains(QStringLiteral("Sub ListFiles"))) {
        listed = true;
        // Main lists a folder of its own holding one text file, then the count.
        EXPECT_TRUE(script->output().first().startsWith(QStringLiteral("example.txt ("))) << name;
        EXPECT_EQ(script->output().size(), 2) << name;
        EXPECT_TRUE(script->output().last().contains(u'1')) << name;
      }
    }
  }
  EXPECT_TRUE(listed) << "the folder listing is in the master";
  EXPECT_TRUE(prompts.records.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, MasterSnippets, ::testing::Values("en", "ja"));

}  // namespace
}  // namespace tarvix::test
