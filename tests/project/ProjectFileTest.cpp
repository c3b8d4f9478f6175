/*
 * Tests reading and writing whole project files. A file in the Windows program's layout opens with
 * the conversions described. Save, open and save again gives identical bytes with sections in a
 * fixed order. An empty project still writes twenty macro slots, Properties, Version and its .csv
 * and .pnl files. Damaged files fail the open and are left as they were, and special files are
 * refused. The tests also check how the two help-text layouts are read. The fixture's SetUp writes
 * b.vbs, holding Main and OnThree, and sub/a.vbs before each test.
 */
#include <QDir>
#include <QFile>
#include <sys/stat.h>

#include "datasheet/DataSheet.h"
#include "dispatch/ClassRegistry.h"
#include "lang/modLocale.h"
#include "project/MessageLog.h"
#include "project/ProjectFileReader.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

using ProjectFile = ProjectFixture;

// A project file as the Windows program wrote it: CR LF, Windows-form
// relative paths, macro sections out of order, a type 4 task, VarsHelp in the
// older layout, a "QDB" object without ObjectLocked and no Version section.
QByteArray windowsProject() {
  // The Event section names b.vbs as the handler file, and Event(1) ties Vars 3 to its OnThree
  // procedure. Macro(3) comes before Macro(1) to test how order is kept.
  return "[grdScripts(1)]\r\n"
         "File=.\\b.vbs\r\n"
         "Startup=Main\r\n"
         "Checked=False\r\n"
         "Locked=True\r\n"
         "System=False\r\n"
         "[grdScripts(2)]\r\n"
         "File=.\\sub\\a.vbs\r\n"
         "Startup=\r\n"
         "Checked=True\r\n"
         "Locked=False\r\n"
         "System=False\r\n"
         "[Event]\r\n"
         "ScriptName=.\\b.vbs\r\n"
         "[Event(1)]\r\n"
         "VarsID=3\r\n"
         "HandleName=OnThree\r\n"
         "[Task(1)]\r\n"
         "FileName=.\\b.vbs\r\n"
         "Startup=Main\r\n"
         "Type=4\r\n"
         "StartTime=9:00:00\r\n"
         "StartSchedule=2026/03/01\r\n"
         "EndTime=10:00:00\r\n"
         "EndSchedule=2026/03/01\r\n"
         "EndEnable=False\r\n"
         "EveryDate=1\r\n"
         "Repeat=False\r\n"
         "RepeatTime=0\r\n"
         "Check=True\r\n"
         "[Macro(3)]\r\n"
         "FileName=.\\b.vbs\r\n"
         "Startup=Three\r\n"
         "ToolHint=third\r\n"
         "EnableMacro=True\r\n"
         "[Macro(1)]\r\n"
         "FileName=.\\sub\\a.vbs\r\n"
         "Startup=One\r\n"
         "ToolHint=first\r\n"
         "EnableMacro=False\r\n"
         "[VarsHelp]\r\n"
         "ID1=help of one\r\n"
         "ID2=help of two\r\n"
         "[Properties]\r\n"
         "CreateUserObject=1\r\n"
         "ObjectSharedName1=QDB\r\n"
         "ObjectClassName1=IxoSQL.IxoSQLEngine\r\n"
         "ObjectDescription1=\r\n"
         "ObjectChecked1=False\r\n"
         "ObjectAddtoMenu1=False\r\n"
         "ObjectCount=1\r\n"
         "SaveHelp=1\r\n"
         "DataSizeRow=20\r\n"
         "DataSizeCol=5\r\n"
         "ChangeSize=1\r\n";
}

class ProjectFileTest : public ProjectFixture {
 protected:
  void SetUp() override {
    // b.vbs holds the procedures the task, macro and event sections name.
    writeScript(QStringLiteral("b.vbs"), QStringLiteral("Sub Main\r\nEnd Sub\r\nSub OnThree\r\nEnd Sub\r\n"));
    QDir(folder.path()).mkpath(QStringLiteral("sub"));
    writeScript(QStringLiteral("sub/a.vbs"));
  }
};

TEST_F(ProjectFileTest, WindowsProjectOpensWithTheDocumentedResults) {
  store->setHelpText(5, QStringLiteral("the older layout sets every slot"));
  const QString file = writeFile(QStringLiteral("old.ixp"), windowsProject());
  ASSERT_TRUE(project->OpenProject(file));

  const ScriptList& list = project->scripts();
  ASSERT_EQ(list.count(), 2);
  // The File column keeps the stored Windows-form relative text as it was read.
  EXPECT_EQ(list.text(0, ScriptList::File), QStringLiteral(".\\b.vbs"));
  EXPECT_EQ(list.text(1, ScriptList::File), QStringLiteral(".\\sub\\a.vbs"));
  EXPECT_FALSE(list.flag(0, ScriptList::Checked));
  EXPECT_TRUE(list.flag(0, ScriptList::Locked));
  // Locked=True on a row makes its script edit-locked.
  EXPECT_TRUE(list.GetRowScript(0)->editLocked());

  // Macros fill slots in the order their sections appear, not by the number in the section name.
  EXPECT_EQ(project->macros[0].strStartup, QStringLiteral("Three"));  // Macro(3) first in the file
  EXPECT_EQ(project->macros[1].strStartup, QStringLiteral("One"));
  EXPECT_EQ(project->macroToolTips[0], QStringLiteral("third"));
  EXPECT_EQ(project->macros[1].strFileName, QStringLiteral(".\\sub\\a.vbs"));

  ASSERT_EQ(project->tasks.size(), 1);
  // A stored type 4 becomes type 3.
  EXPECT_EQ(project->tasks[0].lType, 3);  // 4 read as 3
  EXPECT_TRUE(project->tasks[0].bChecked);  // only a stored 3 loses its tick

  ASSERT_EQ(project->m_colObjects.items().size(), 1u);
  // A QDB object read without an ObjectLocked key ends up locked.
  EXPECT_TRUE(project->m_colObjects.items()[0]->m_bLocked);

  EXPECT_EQ(store->helpText(1), QStringLiteral("help of one"));
  EXPECT_EQ(store->helpText(2), QStringLiteral("help of two"));
  EXPECT_EQ(store->helpText(5), QString());
  // DataSizeRow=20 sets the data sheet's row count.
  EXPECT_EQ(project->dataSheet().rowCount(), 20);

  // The dispatcher went into the handler file's instance.
  engine::IxoScript* handler = list.GetIxoScript(QStringLiteral(".\\b.vbs"));
  // Loading the Event section replaces the handler file's startup procedure with the dispatcher.
  EXPECT_EQ(handler->startupProcedure(), QStringLiteral("Dispatcher__"));

  // No Version section: read as 1.0, so the notice is logged and shown.
  const QString notice = QStringLiteral("[Ver. 1.0 -> 1.2] ") + LStr(253);
  EXPECT_TRUE(project->log().lines().contains(notice));
  ASSERT_FALSE(prompts.records.empty());
  EXPECT_EQ(prompts.records.front().text, notice);
  // The conversions made during the open do not mark the project as modified.
  EXPECT_FALSE(project->isModified());
  EXPECT_EQ(project->caption(), file + QStringLiteral(" - Tarvix"));
}

TEST_F(ProjectFileTest, SaveOpenSaveGivesTheSameBytes) {
  const QString file = writeFile(QStringLiteral("old.ixp"), windowsProject());
  ASSERT_TRUE(project->OpenProject(file));
  // These properties are set before the first save so they are written and must survive the reopen
  // as well.
  project->properties.m_chkSaveHelp = 1;
  project->properties.m_lTaskDelay = 7;
  const QString saved = path(QStringLiteral("new.ixp"));
  ASSERT_TRUE(project->SaveProject(saved));
  const QByteArray first = readFile(saved);
  // A successful save leaves no ".tmp" staging file next to the target.
  EXPECT_FALSE(QFile::exists(saved + QStringLiteral(".tmp")));

  project.reset();
  // A new Project, so nothing from the first open carries into the second save.
  project = std::make_unique<Project>(*varsTexts);
  ASSERT_TRUE(project->OpenProject(saved));
  ASSERT_TRUE(project->SaveProject(saved));
  EXPECT_EQ(QString::fromUtf8(readFile(saved)), QString::fromUtf8(first));

  // Sections in their fixed order; twenty macros always.
  const ProjectFileReader reader(saved);
  // The expected order is scripts, Event, tasks, Macro(1) to Macro(20), then Panel, VarsHelp,
  // VarsMacro, Properties and Version. Twenty macro sections appear even though only two were
  // read.
  QStringList expected{QStringLiteral("grdScripts(1)"), QStringLiteral("grdScripts(2)"), QStringLiteral("Event"),
                       QStringLiteral("Event(1)"), QStringLiteral("Task(1)")};
  for (int i = 1; i <= 20; ++i) expected << QStringLiteral("Macro(%1)").arg(i);
  expected << QStringLiteral("Panel") << QStringLiteral("VarsHelp") << QStringLiteral("VarsMacro")
           << QStringLiteral("Properties") << QStringLiteral("Version");
  EXPECT_EQ(reader.sections(), expected);
  EXPECT_TRUE(first.contains("File=.\\sub\\a.vbs\r\n"));
  // VarsHelp is rewritten in the current layout: "ID<n>=<slot>,<text>" entries followed by Count.
  EXPECT_TRUE(first.contains("[VarsHelp]\r\nID1=1,help of one\r\nID2=2,help of two\r\nCount=2\r\n"));
  // The lock that was inferred on read is now written as an explicit ObjectLocked key.
  EXPECT_TRUE(first.contains("ObjectLocked1=True\r\n"));
  // Version records the current program version, not the 1.0 the file was read as.
  EXPECT_TRUE(first.contains("AppVersion=" + Project::appVersion().toLatin1()));
  EXPECT_TRUE(first.contains("StartSchedule=2026/03/01\r\n"));
  EXPECT_TRUE(first.contains("StartTime=9:00:00\r\n"));
  EXPECT_TRUE(first.contains("Type=4\r\n"));  // a stop task keeps its tick when read back
  EXPECT_TRUE(project->tasks[0].bChecked);
}

TEST_F(ProjectFileTest, EmptyProjectStillWritesMacrosPropertiesAndVersion) {
  const QString saved = path(QStringLiteral("empty.ixp"));
  // A project with nothing in it still saves successfully.
  ASSERT_TRUE(project->SaveProject(saved));
  const ProjectFileReader reader(saved);
  EXPECT_EQ(reader.recordSections(QStringLiteral("Macro")).size(), 20);
  EXPECT_TRUE(reader.sections().contains(QStringLiteral("Properties")));
  EXPECT_TRUE(reader.sections().contains(QStringLiteral("Version")));
  // The data sheet and panel files are named after the project file and written beside it.
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("empty.csv"))));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("empty.pnl"))));
}

// Each damage makes the open fail and leaves the file on disk as it was.
TEST_F(ProjectFileTest, DamagedFilesFailTheOpenAndStayUntouched) {
  ClassRegistry::global().add(QStringLiteral("Test.Made"), [] { return ObjectRef(makeRef<clsEventSetting>()); });
  // Each entry replaces the bytes in "from" with those in "to" in a fresh copy of
  // windowsProject().
  const struct {
    const char* name;
    QByteArray from, to;
  } damages[] = {
      {"missing EnableMacro", "EnableMacro=False\r\n", ""},
      {"missing task Check", "Check=True\r\n", ""},
      {"bad flag word", "Repeat=False", "Repeat=Maybe"},
      {"bad date", "StartTime=9:00:00", "StartTime=nine o'clock"},
      {"empty date", "EndSchedule=2026/03/01", "EndSchedule="},
      {"16-bit overflow", "DataSizeRow=20", "DataSizeRow=40000"},
      {"duplicate shared name",
       "ObjectCount=1",
       "ObjectSharedName2=qdb\r\nObjectClassName2=Test.Made\r\nObjectCount=2"},
      {"uncreatable class", "ObjectClassName1=IxoSQL.IxoSQLEngine\r\nObjectDescription1=\r\nObjectChecked1=False",
       "ObjectClassName1=No.Such.Class\r\nObjectDescription1=\r\nObjectChecked1=True"},
      {"help entry without comma", "[VarsHelp]\r\nID1=help of one\r\nID2=help of two\r\n",
       "[VarsHelp]\r\nID1=help of one\r\nCount=1\r\n"},
  };
  for (const auto& damage : damages) {
    QByteArray bytes = windowsProject();
    // Asserting that "from" is present stops a damage that no longer matches windowsProject() from
    // quietly testing an intact file.
    ASSERT_TRUE(bytes.contains(damage.from)) << damage.name;
    bytes.replace(damage.from, damage.to);
    const QString file = writeFile(QStringLiteral("damaged.ixp"), bytes);
    // A new Project each round, so no state from an earlier damaged open is carried over.
    Project fresh(*varsTexts);
    EXPECT_FALSE(fresh.OpenProject(file)) << damage.name;
    EXPECT_EQ(readFile(file), bytes) << damage.name;
    EXPECT_EQ(fresh.SettingPath, file) << damage.name;  // the path stays, the caption does not follow
    EXPECT_NE(fresh.caption(), file + QStringLiteral(" - Tarvix")) << damage.name;
  }
  ClassRegistry::global().remove(QStringLiteral("Test.Made"));
}

// Neither /dev/zero, which never ends, nor a FIFO with no writer, which would block on open, may
// be read as a panel or sheet file.
TEST_F(ProjectFileTest, PanelAndSheetFilesThatAreNoRegularFilesAreRefusedWithoutWaiting) {
  const QString fifo = path(QStringLiteral("pipe"));
  // The FIFO is created with owner read and write permissions only.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& special : {QStringLiteral("/dev/zero"), fifo}) {
    // The panel layout: the open fails, as for any panel that will not load.
    QByteArray bytes = windowsProject() + "[Panel]\r\nFilePath=" + special.toUtf8() + "\r\n";
    Project withPanel(*varsTexts);
    EXPECT_FALSE(withPanel.OpenProject(writeFile(QStringLiteral("panel.ixp"), bytes))) << qPrintable(special);

    // The data sheet beside the project: refused with a message, the rest loads.
    const QString file = writeFile(QStringLiteral("sheet.ixp"), windowsProject());
    // QFile::link does not replace an existing file, so the link left by the previous round is
    // removed first.
    QFile::remove(path(QStringLiteral("sheet.csv")));
    // The data sheet beside sheet.ixp becomes a symbolic link to the special file.
    ASSERT_TRUE(QFile::link(special, path(QStringLiteral("sheet.csv"))));
    prompts.records.clear();
    Project withSheet(*varsTexts);
    EXPECT_TRUE(withSheet.OpenProject(file)) << qPrintable(special);
    ASSERT_FALSE(prompts.records.empty()) << qPrintable(special);
    EXPECT_EQ(prompts.records.back().text, QStringLiteral("Not a regular file")) << qPrintable(special);
    // Both script rows load even though the sheet was refused.
    EXPECT_EQ(withSheet.scripts().rowCount(), 2) << qPrintable(special);
  }
}

TEST_F(ProjectFileTest, TwentyFirstMacroFailsTheOpen) {
  QByteArray bytes = windowsProject();
  QByteArray macros;
  // Sections 4 to 22 are 19 macros; with the 2 already in the file that makes 21, one more than
  // the 20 slots.
  for (int i = 4; i <= 22; ++i) macros += "[Macro(" + QByteArray::number(i) + ")]\r\nEnableMacro=False\r\n";
  bytes.replace("[VarsHelp]", macros + "[VarsHelp]");
  const QString file = writeFile(QStringLiteral("many.ixp"), bytes);
  EXPECT_FALSE(project->OpenProject(file));
  EXPECT_EQ(readFile(file), bytes);
}

TEST_F(ProjectFileTest, MissingOrTinyFilesAreNoProjects) {
  EXPECT_FALSE(project->OpenProject(path(QStringLiteral("none.ixp"))));
  // A file holding only a Version section is not accepted as a project.
  const QString tiny = writeFile(QStringLiteral("tiny.ixp"), "[Version]\r\nAppVersion=1.2\r\n");
  EXPECT_FALSE(project->OpenProject(tiny));
}

TEST_F(ProjectFileTest, CurrentHelpLayoutClearsFirstAndMacroLayoutNeedsCount) {
  // Slot 7 in both stores is filled before the open, so the test can see which layout clears old
  // entries.
  store->setHelpText(7, QStringLiteral("old"));
  store->setMacroText(7, QStringLiteral("old macro"));
  QByteArray bytes = windowsProject();
  // "ID1=4,four" puts "four" in slot 4 because the number after "=" chooses the slot. VarsMacro
  // has no Count, so none of its entries are read.
  bytes.replace("[VarsHelp]\r\nID1=help of one\r\nID2=help of two\r\n",
                "[VarsHelp]\r\nID1=4,four\r\nCount=1\r\n[VarsMacro]\r\nID1=9,macro nine\r\n");
  ASSERT_TRUE(project->OpenProject(writeFile(QStringLiteral("help.ixp"), bytes)));
  EXPECT_EQ(store->helpText(4), QStringLiteral("four"));
  EXPECT_EQ(store->helpText(7), QString());
  EXPECT_EQ(store->macroText(7), QString());  // cleared, and nothing read without Count
  EXPECT_EQ(store->macroText(9), QString());
}

}  // namespace
}  // namespace tarvix::test
