/*
 * Tests ProgramBank over real files: the first copy of the master, upgrades gated by version that
 * keep the user's own categories, and failures that leave the files as they were. It also covers
 * the name rule, category GUIDs and the operations on categories and programs. BankFixture
 * supplies the folders, the SQL builders and a separate SQLite connection that tests use to read
 * the user bank or install triggers that force a failure partway through an operation.
 */
#include <QDir>
#include <QFile>

#include "BankFixture.h"
#include "bank/BankFileBuilder.h"
#include "bank/BankNames.h"
#include "base/PromptService.h"
#include "lang/modLocale.h"

namespace tarvix::test {
namespace {

// Fixed GUIDs give master categories known program-table names, the same in both masters of an
// upgrade test.
const QString kMotion = QStringLiteral("11111111-1111-1111-1111-111111111111");
const QString kFiles = QStringLiteral("22222222-2222-2222-2222-222222222222");
const QString kMine = QStringLiteral("33333333-3333-3333-3333-333333333333");

using ProgramBankStart = BankFixture;

TEST_F(ProgramBankStart, FirstRunCopiesTheMasterWithoutAVersionCheck) {
  makeMaster(QStringLiteral("1"), CategorySql(kMotion, QStringLiteral("Motion"), {{"Move", "Sub Move\nEnd Sub", "Moves"}}));
  ProgramBank& started = startBank();
  EXPECT_TRUE(prompts.records.empty());
  EXPECT_TRUE(QFile::exists(files.user));
  // The copied user bank must be writable.
  EXPECT_TRUE(QFileInfo(files.user).isWritable());
  const auto categories = started.ReadCategories();
  ASSERT_TRUE(categories);
  ASSERT_EQ(categories->size(), 1u);
  EXPECT_EQ((*categories)[0].name, QStringLiteral("Motion"));
  ASSERT_EQ((*categories)[0].programs.size(), 1u);
  EXPECT_EQ((*categories)[0].programs[0].titlePath, QStringLiteral("Bank\\Motion\\Move"));
  EXPECT_EQ(started.ReadTexts({(*categories)[0].id, QStringLiteral("Motion")}, 1, BankText::Readme),
            QStringLiteral("Moves"));
}

TEST_F(ProgramBankStart, AMissingMasterFailsWithTheStartupMessage) {
  startBank();
  ASSERT_FALSE(prompts.records.empty());
  // Without a master, startup shows LStr(23000) and no user file is made.
  EXPECT_EQ(prompts.records.back().text, LStr(23000));
  EXPECT_FALSE(QFile::exists(files.user));
}

TEST_F(ProgramBankStart, UpgradesOnlyWhenTheMastersVersionIsGreater) {
  const struct {
    const char* user;
    const char* master;
    bool upgrades;
  } cases[] = {{"1.5", "2", true}, {"1.9", "1.10", false}, {"2", "2", false}, {"", "0.1", true}, {"3", "2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " -> " + c.master);
    // Removing the user file makes the first start a plain copy of the "Old" master.
    QFile::remove(files.user);
    makeMaster(QString::fromUtf8(c.user), CategorySql(kMotion, QStringLiteral("Old")));
    startBank();
    // The first bank is closed before the master is replaced and a second bank starts.
    bank.reset();
    makeMaster(QString::fromUtf8(c.master), CategorySql(kMotion, QStringLiteral("New")));
    startBank();
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_EQ(userValue(QStringLiteral("SELECT name FROM category")).toString(),
              c.upgrades ? QStringLiteral("New") : QStringLiteral("Old"));
    // Exactly one file remains in the user folder, so nothing else is left there beside the user
    // bank.
    EXPECT_EQ(QDir(files.userFolder).entryList(QDir::Files), QStringList{QFileInfo(files.user).fileName()});
  }
}

TEST_F(ProgramBankStart, AnUpgradeKeepsTheUsersOwnCategoriesAndTakesTheMastersForTheRest) {
  makeMaster(QStringLiteral("1"), CategorySql(kMotion, QStringLiteral("Motion"), {{"Move", "old", ""}}));
  ProgramBank& first = startBank();
  const auto mine = first.AddCategory(QStringLiteral("It's mine"));
  ASSERT_TRUE(mine);
  const CategoryRef ref{mine->id, mine->name};
  ASSERT_TRUE(first.AddProgram(ref, TitlePath(ref.name, QStringLiteral("One"))));
  const auto two = first.AddProgram(ref, TitlePath(ref.name, QStringLiteral("Two")));
  ASSERT_TRUE(two);
  ASSERT_TRUE(first.SaveText(ref, two->id, BankText::Source, QStringLiteral("Ext.Print 2")));
  ASSERT_TRUE(first.SetProgramLock(ref, two->id, true));
  // two->id - 1 is One's id. Deleting One leaves Two as the only program, with id 2.
  ASSERT_TRUE(first.DeleteProgram(ref, two->id - 1));  // the new copy numbers from 1 again
  // This program in a master category must not survive the upgrade.
  ASSERT_TRUE(first.AddProgram({1, QStringLiteral("Motion")}, QStringLiteral("Bank\\Motion\\Mine too")));
  bank.reset();

  makeMaster(QStringLiteral("2"), CategorySql(kMotion, QStringLiteral("Motion"), {{"Move", "new", ""}}) +
                                      CategorySql(kFiles, QStringLiteral("Files")));
  ProgramBank& upgraded = startBank();
  EXPECT_TRUE(prompts.records.empty());
  const auto categories = upgraded.ReadCategories();
  ASSERT_TRUE(categories);
  QStringList names;
  for (const auto& category : *categories) names << category.name;
  // The master's categories come first, in master order, followed by the user's own.
  EXPECT_EQ(names, (QStringList{"Motion", "Files", "It's mine"}));
  ASSERT_EQ((*categories)[0].programs.size(), 1u);  // the master's content, not the user's addition
  EXPECT_EQ(upgraded.ReadTexts({(*categories)[0].id, "Motion"}, 1, BankText::Source), QStringLiteral("new"));
  const BankCategory& kept = (*categories)[2];
  ASSERT_EQ(kept.programs.size(), 1u);
  // The carried program, id 2 before, is renumbered to 1 and keeps its title, lock and source.
  EXPECT_EQ(kept.programs[0].id, 1);
  EXPECT_EQ(kept.programs[0].titlePath, QStringLiteral("Bank\\It's mine\\Two"));
  EXPECT_TRUE(kept.programs[0].locked);
  EXPECT_EQ(upgraded.ReadTexts({kept.id, kept.name}, 1, BankText::Source), QStringLiteral("Ext.Print 2"));
  EXPECT_EQ(QDir(files.userFolder).entryList(QDir::Files), QStringList{QFileInfo(files.user).fileName()});
  expectConsistent();
}

TEST_F(ProgramBankStart, AFailedUpgradeKeepsTheOldUserBankAndTriesAgainNextTime) {
  makeMaster(QStringLiteral("1"), CategorySql(kMotion, QStringLiteral("Motion")));
  startBank().AddCategory(QStringLiteral("Mine"));
  bank.reset();
  // A master whose category table lacks a column the carried category needs.
  ASSERT_EQ(BuildBankFile(files.master, QStringLiteral("CREATE TABLE info(item_name TEXT(50), item_value TEXT(50));"
                                                       "INSERT INTO info VALUES('version','2');"
                                                       "CREATE TABLE category(cat_id COUNTER, cat_guid TEXT(50), name TEXT(50))")),
            QString());
  // Carrying "Mine" into a category table without a locked column fails, so startup reports
  // LStr(23000).
  startBank();
  ASSERT_FALSE(prompts.records.empty());
  EXPECT_EQ(prompts.records.back().text, LStr(23000));
  // The bank is closed before inspection so that only the fixture's connection reads the file.
  bank.reset();
  // The old user bank is unchanged and is still the only file, so the next start can try the
  // upgrade again.
  EXPECT_EQ(userColumn(QStringLiteral("SELECT name FROM category ORDER BY cat_id")), (QStringList{"Motion", "Mine"}));
  EXPECT_EQ(QDir(files.userFolder).entryList(QDir::Files), QStringList{QFileInfo(files.user).fileName()});
  expectConsistent();
}

using BankNames = BankFixture;

TEST_F(BankNames, TheNameRuleRefusesWithTheMessageOfTheFirstBrokenRule) {
  const QString fifty(50, u'x');
  const struct {
    QString name;
    QString message;  // empty: accepted
  } cases[] = {
      {QStringLiteral("12"), LStr(21003)},
      {QStringLiteral(" 1.5 "), LStr(21003)},
      {QStringLiteral("1E3"), LStr(21003)},
      {QStringLiteral("Tools!"), LStr(21001) + u'!' + LStr(21002)},
      {QStringLiteral("a#b$c"), LStr(21001) + u'#' + LStr(21002)},
      {QStringLiteral("C:\\x"), LStr(21001) + u'\\' + LStr(21002)},
      {QStringLiteral("12:30"), LStr(21001) + u':' + LStr(21002)},
      {fifty + u'x', LStr(21000)},
      {fifty, {}},
      {QStringLiteral("It's 'quoted'"), {}},
      {QStringLiteral("Motion 2"), {}},
  };
  for (const auto& c : cases) {
    // Clearing the records lets each case's messages be checked alone.
    prompts.records.clear();
    EXPECT_EQ(ValidateBankName(c.name), c.message.isEmpty()) << c.name.toStdString();
    EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name.toStdString();
  }
}

TEST_F(BankNames, NewGuidsAreCapitalCanonicalAndDistinct) {
  const QString guid = NewCategoryGuid();
  // Upper-case hexadecimal in groups of 8-4-4-4-12, without braces.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                  .match(guid)
                  .hasMatch())
      << guid.toStdString();
  EXPECT_NE(guid, NewCategoryGuid());
}

class ProgramBankOperations : public BankFixture {
 protected:
  // An empty version-1 master and one category, Motion, added through the bank, so it is the
  // user's own.
  void SetUp() override {
    makeMaster(QStringLiteral("1"));
    startBank();
    const auto added = bank->AddCategory(QStringLiteral("Motion"));
    ASSERT_TRUE(added);
    motion = {added->id, added->name};
  }
  // The GUID names the category's program table.
  QString guidOf(const CategoryRef& category) { return bank->LookupCategoryGuid(category); }

  CategoryRef motion;
};

TEST_F(ProgramBankOperations, NamesAndTitlesAreStoredVerbatimWhateverSqlTheyHold) {
  // Quotes, a semicolon and a comment marker must be stored as plain text, whatever SQL they
  // spell.
  const QString name = QStringLiteral("O'Brien'); DROP TABLE category; --");
  const auto category = bank->AddCategory(name);
  ASSERT_TRUE(category);
  const CategoryRef ref{category->id, name};
  const QString title = QStringLiteral("it's \"x\" [y] -- ;");
  const auto program = bank->AddProgram(ref, TitlePath(name, title));
  ASSERT_TRUE(program);
  EXPECT_EQ(userValue(QStringLiteral("SELECT name FROM category WHERE cat_id=%1").arg(ref.id)).toString(), name);
  EXPECT_EQ(bank->ReadPrograms(ref)->at(0).titlePath, TitlePath(name, title));
  ASSERT_TRUE(bank->RenameCategory(ref, QStringLiteral("It's renamed")));
  EXPECT_EQ(bank->ReadPrograms({ref.id, QStringLiteral("It's renamed")})->at(0).titlePath,
            TitlePath(QStringLiteral("It's renamed"), title));
  EXPECT_TRUE(prompts.records.empty());
  expectConsistent();
}

TEST_F(ProgramBankOperations, AddProgramStoresTheTitlePathAndRenamesKeepTheCategoryPart) {
  const auto move = bank->AddProgram(motion, QStringLiteral("Bank\\Motion\\Move"));
  ASSERT_TRUE(move);
  // The first program in a new category gets id 1.
  EXPECT_EQ(move->id, 1);
  EXPECT_FALSE(move->locked);
  ASSERT_TRUE(bank->RenameProgram(motion, move->id, QStringLiteral("Bank\\Motion\\Home")));
  ASSERT_TRUE(bank->AddProgram(motion, QStringLiteral("Bank\\Motion\\Motion control")));
  ASSERT_TRUE(bank->RenameCategory(motion, QStringLiteral("Handling")));
  // The GUID is double-quoted because its hyphens cannot appear in a bare name. Renaming the
  // category changes only the category part of each path, so the title "Motion control" keeps its
  // "Motion".
  EXPECT_EQ(userColumn(QStringLiteral("SELECT title FROM \"%1\" ORDER BY prg_id").arg(guidOf({motion.id, "Handling"}))),
            (QStringList{"Bank\\Handling\\Home", "Bank\\Handling\\Motion control"}));
  EXPECT_TRUE(bank->RenameCategory({motion.id, "Handling"}, QStringLiteral("Motion")));
  const auto empty = bank->AddCategory(QStringLiteral("Empty"));
  // A category without programs can be renamed too.
  EXPECT_TRUE(bank->RenameCategory({empty->id, empty->name}, QStringLiteral("Still empty")));
  EXPECT_TRUE(prompts.records.empty());
  expectConsistent();
}

TEST_F(ProgramBankOperations, DeleteCategoryDropsItsProgramTable) {
  const QString guid = guidOf(motion);
  ASSERT_TRUE(tables().contains(guid));
  ASSERT_TRUE(bank->DeleteCategory(motion));
  EXPECT_FALSE(tables().contains(guid));
  EXPECT_EQ(userValue(QStringLiteral("SELECT COUNT(*) FROM category")).toInt(), 0);
}

TEST_F(ProgramBankOperations, TextsLocksAndDeletesReachTheirRowOnly) {
  const auto one = bank->AddProgram(motion, QStringLiteral("Bank\\Motion\\One"));
  const auto two = bank->AddProgram(motion, QStringLiteral("Bank\\Motion\\Two"));
  ASSERT_TRUE(bank->SaveText(motion, two->id, BankText::Readme, QStringLiteral("read me")));
  ASSERT_TRUE(bank->SaveText(motion, two->id, BankText::Source, QStringLiteral("Sub A\r\nEnd Sub")));
  ASSERT_TRUE(bank->SetProgramLock(motion, one->id, true));
  ASSERT_TRUE(bank->SetCategoryLock(motion, true));
  EXPECT_EQ(bank->ReadTexts(motion, two->id, BankText::Readme), QStringLiteral("read me"));
  EXPECT_EQ(bank->ReadTexts(motion, two->id, BankText::Source), QStringLiteral("Sub A\r\nEnd Sub"));
  // A program whose source was never saved reads as an empty string, not as a failed read.
  EXPECT_EQ(bank->ReadTexts(motion, one->id, BankText::Source), QString());
  const auto programs = bank->ReadPrograms(motion);
  EXPECT_TRUE(programs->at(0).locked);
  EXPECT_FALSE(programs->at(1).locked);
  EXPECT_TRUE(bank->ReadCategories()->at(0).locked);
  ASSERT_TRUE(bank->DeleteProgram(motion, one->id));
  EXPECT_EQ(bank->ReadPrograms(motion)->size(), 1u);
  EXPECT_TRUE(prompts.records.empty());
}

TEST_F(ProgramBankOperations, SavingAMissingProgramFails) {
  // Id 99 does not exist, so the save fails and shows LStr(21019).
  EXPECT_FALSE(bank->SaveText(motion, 99, BankText::Readme, QStringLiteral("x")));
  EXPECT_EQ(messages(), QStringList{LStr(21019)});
}

TEST_F(ProgramBankOperations, AFailureInTheMiddleOfAnAddLeavesTheFileAsBefore) {
  const QStringList before = tables();
  // The row is inserted and its table made, but the category cannot then be found by its GUID.
  userValue(QStringLiteral("CREATE TRIGGER lose AFTER INSERT ON category BEGIN "
                           "UPDATE category SET cat_guid='lost' WHERE cat_id=NEW.cat_id; END"));
  EXPECT_FALSE(bank->AddCategory(QStringLiteral("Half")));
  EXPECT_EQ(messages(), QStringList{LStr(21033)});
  // The half-made program table and the row are both gone, and Motion remains alone.
  EXPECT_EQ(tables(), before);
  EXPECT_EQ(userColumn(QStringLiteral("SELECT name FROM category")), QStringList{"Motion"});
  expectConsistent();
}

TEST_F(ProgramBankOperations, PastingCopiesTheContentAndAMoveFailingAtTheEndChangesNothing) {
  const auto source = bank->AddProgram(motion, QStringLiteral("Bank\\Motion\\Move"));
  bank->SaveText(motion, source->id, BankText::Source, QStringLiteral("src"));
  bank->SaveText(motion, source->id, BankText::Readme, QStringLiteral("doc"));
  bank->SetProgramLock(motion, source->id, true);
  const auto other = bank->AddCategory(QStringLiteral("Other"));
  const CategoryRef target{other->id, other->name};

  // false asks for a copy. The copy keeps the source, readme and lock, and the original stays.
  const auto copy = bank->PasteProgram(motion, source->id, target, QStringLiteral("Bank\\Other\\Move"), false);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->locked);
  EXPECT_EQ(bank->ReadTexts(target, copy->id, BankText::Source), QStringLiteral("src"));
  EXPECT_EQ(bank->ReadTexts(target, copy->id, BankText::Readme), QStringLiteral("doc"));
  EXPECT_EQ(bank->ReadPrograms(motion)->size(), 1u);

  // The trigger aborts any delete from Motion's program table, so a move fails at its last step.
  userValue(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON \"%1\" BEGIN SELECT RAISE(ABORT,'kept'); END")
                .arg(guidOf(motion)));
  EXPECT_FALSE(bank->PasteProgram(motion, source->id, target, QStringLiteral("Bank\\Other\\Move"), true));
  // The failed move leaves no second copy in the target, and the source is still in Motion.
  EXPECT_EQ(bank->ReadPrograms(target)->size(), 1u);
  EXPECT_EQ(bank->ReadPrograms(motion)->size(), 1u);
}

}  // namespace
}  // namespace tarvix::test
