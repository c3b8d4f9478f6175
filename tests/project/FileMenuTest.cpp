/*
 * Checks FileMenu commands by calling run with item constants on the fixture's project. The
 * prompts object gives back queued file names (files) and message box answers (answers), and
 * records every dialog it shows, so each test can check both the outcome and which prompts
 * appeared. The constructor connects projectFileUsed to RecentProjects::AddRecentProject, so
 * saving and opening a project also fill the recent list used by FirstRecent.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "datasheet/DataSheet.h"
#include "engine/instance/IxoScript.h"
#include "lang/modLocale.h"
#include "project/FileMenu.h"
#include "project/MessageLog.h"
#include "project/RecentProjects.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

class FileMenuTest : public ProjectFixture {
 protected:
  // Members are built in declaration order, so recent exists before menu takes a reference to it
  // here.
  FileMenuTest() : menu(*project, recent) {
    QObject::connect(project.get(), &Project::projectFileUsed, &recent, &RecentProjects::AddRecentProject);
  }

  // Only message box texts are kept; file dialogs are left out, so a test can count the messages
  // alone.
  QStringList messages() const {
    QStringList result;
    for (const auto& record : prompts.records)
      if (record.kind == ScriptedPrompts::Record::Kind::MessageBox) result << record.text;
    return result;
  }

  RecentProjects recent;
  FileMenu menu;
};

TEST_F(FileMenuTest, SaveProjectWithoutAFileAsksAndACancelChangesAndReportsNothing) {
  ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("a.vbs")), {}, true, false, false, {}));
  // With no file queued the save dialog yields nothing, and the test expects a cancel: no path,
  // the project still modified, no message.
  menu.run(FileMenu::SaveProject);
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].kind, ScriptedPrompts::Record::Kind::FileDialog);
  EXPECT_TRUE(project->SettingPath.isEmpty());
  EXPECT_TRUE(project->isModified());

  prompts.files = {path(QStringLiteral("saved.ixp"))};
  menu.run(FileMenu::SaveProject);
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("saved.ixp"))));
  EXPECT_FALSE(project->isModified());
  // The save reached the recent list through the connection made in the constructor.
  EXPECT_EQ(recent.entries(), QStringList{path(QStringLiteral("saved.ixp"))});
  EXPECT_TRUE(messages().isEmpty());

  // Dialogs now start in the most recent project's folder.
  prompts.records.clear();
  menu.run(FileMenu::OpenScript);
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(QDir::cleanPath(prompts.records[0].file.initialFolder), QDir::cleanPath(folder.path()));
}

TEST_F(FileMenuTest, FailuresShowText124WithTheOperationName) {
  // A project that cannot be opened is named, with the reason.
  QDir().mkpath(path(QStringLiteral("folder.ixp")));
  const QString unreadable = writeFile(QStringLiteral("locked.ixp"), "[Tarvix]\r\n");
  QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
  const bool readable = QFile(unreadable).open(QIODevice::ReadOnly);  // root reads anything
  const struct {
    const char* file;
    QByteArray bytes;  // written when not empty
    int reason;
  } cases[] = {
      {"gone.ixp", {}, 25030},
      {"folder.ixp", {}, 25031},
      {"locked.ixp", {}, readable ? 25033 : 25032},
      {"text.ixp", "not a project\r\n", 25033},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString file = path(QString::fromLatin1(c.file));
    if (!c.bytes.isEmpty()) writeFile(QString::fromLatin1(c.file), c.bytes);
    prompts.records.clear();
    // Opening through FirstRecent uses the newest recent entry, which is this file.
    recent.AddRecentProject(file);
    menu.run(FileMenu::FirstRecent);
    // Text 124 is filled with the operation's name (text 123 here), then followed by the file and
    // the reason text, each on its own line.
    EXPECT_EQ(messages(), QStringList{LFormat(124, LStr(123)) + u'\n' + file + u'\n' + LStr(c.reason)});
    prompts.records.clear();
    prompts.files = {file};
    menu.run(FileMenu::OpenProject);
    // The same failure through the open dialog names operation text 114 instead.
    EXPECT_EQ(messages(), QStringList{LFormat(124, LStr(114)) + u'\n' + file + u'\n' + LStr(c.reason)});
  }

  prompts.records.clear();
  prompts.files = {path(QStringLiteral("missing.vbs"))};
  menu.run(FileMenu::OpenScript);
  // A script that cannot be opened gives only the formatted text 124, with no file or reason
  // lines.
  EXPECT_EQ(messages(), QStringList{LFormat(124, LStr(120))});
}

TEST_F(FileMenuTest, NewProjectLogsItsStepsAndEmptiesTheList) {
  ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("a.vbs")), {}, true, false, false, {}));
  // The single queued No answers the prompt that the modified project raises; the test then
  // expects an empty, unmodified project whose log holds texts 112 and 113.
  prompts.answers = {MsgBox::No};
  menu.run(FileMenu::NewProject);
  EXPECT_EQ(project->scripts().count(), 0);
  EXPECT_TRUE(project->log().lines().contains(LStr(112)));
  EXPECT_TRUE(project->log().lines().contains(LStr(113)));
  EXPECT_FALSE(project->isModified());
}

TEST_F(FileMenuTest, ANewProjectKeepsNothingOfTheEventScriptOfTheLastOne) {
  ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("events.vbs")), {}, true, false, false, {}));
  // The event script names the project's own script. Clearing the modified flag keeps NewProject
  // from asking anything.
  project->events.ScriptFileName = project->scripts().text(0, ScriptList::File);
  project->setModified(false);
  menu.run(FileMenu::NewProject);
  EXPECT_TRUE(project->events.ScriptFileName.isEmpty());

  ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("other.vbs")), {}, true, false, false, {}));
  prompts.files = {path(QStringLiteral("fresh.ixp"))};
  menu.run(FileMenu::SaveProject);
  // Saving after NewProject must not carry the old event script file into the new project file.
  const QByteArray saved = readFile(path(QStringLiteral("fresh.ixp")));
  EXPECT_TRUE(saved.contains("other.vbs"));
  EXPECT_FALSE(saved.contains("events.vbs")) << saved.toStdString();
}

TEST_F(FileMenuTest, ABusyScriptGivesOneQuestionBeforeTheProjectIsClosed) {
  const QString saved = path(QStringLiteral("saved.ixp"));
  const struct {
    int item;
    int answer;
    bool closed;
  } cases[] = {
      {FileMenu::NewProject, MsgBox::No, false},
      {FileMenu::OpenProject, MsgBox::No, false},
      {FileMenu::NewProject, MsgBox::Yes, true},
      {FileMenu::OpenProject, MsgBox::Yes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << " " << c.answer);
    // Each round starts from a new project, saves it, and starts the looping script so that it is
    // busy when the menu item runs.
    menu.run(FileMenu::NewProject);
    ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("loop.vbs"), QStringLiteral("Do\nExt.Delay 10\nLoop\n")), {},
                                      true, false, false, {}));
    ASSERT_TRUE(project->SaveProject(saved));
    engine::IxoScript& script = *project->scripts().GetRowScript(0);
    script.startScript(1);
    ASSERT_EQ(script.scriptState(), 1);
    prompts.records.clear();
    // Exactly one answer is queued; the test expects text 25010 as the only message.
    prompts.answers = {c.answer};
    prompts.files = {saved};
    menu.run(c.item);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages(), QStringList{LStr(25010)}) << "one question, nothing more";
    // Only NewProject answered Yes leaves no scripts. OpenProject answered Yes reopens the saved
    // project with its one script, and No keeps the current project.
    EXPECT_EQ(project->scripts().count(), c.closed && c.item == FileMenu::NewProject ? 0 : 1);
    if (!c.closed) {
      EXPECT_EQ(script.scriptState(), 1);
      // The script is stopped so the next round's NewProject meets no busy script.
      script.stopScript(1);
    } else if (c.item == FileMenu::OpenProject) {
      EXPECT_EQ(project->scripts().GetRowScript(0)->scriptState(), 0) << "the reopened project";
    }
  }
}

TEST_F(FileMenuTest, CsvImportAndExportGoThroughTheDataSheet) {
  const QString source = writeFile(QStringLiteral("in.csv"), "x,y\r\n1,2\r\n");
  prompts.files = {source};
  menu.run(FileMenu::ImportCsv);
  // The test expects cell (2, 2) to hold the second field of the second CSV line.
  EXPECT_EQ(project->dataSheet().cell(2, 2), QStringLiteral("2"));
  prompts.files = {path(QStringLiteral("out.csv"))};
  menu.run(FileMenu::ExportCsv);
  const QByteArray written = readFile(path(QStringLiteral("out.csv")));
  EXPECT_TRUE(written.startsWith("x,y")) << written.left(40).toStdString();
  EXPECT_TRUE(written.contains("\r\n1,2")) << written.left(40).toStdString();
}

}  // namespace
}  // namespace tarvix::test
