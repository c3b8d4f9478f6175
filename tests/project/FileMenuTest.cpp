#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "datasheet/DataSheet.h"
#include "lang/modLocale.h"
#include "project/FileMenu.h"
#include "project/MessageLog.h"
#include "project/RecentProjects.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

class FileMenuTest : public ProjectFixture {
 protected:
  FileMenuTest() : menu(*project, recent) {
    QObject::connect(project.get(), &Project::projectFileUsed, &recent, &RecentProjects::AddRecentProject);
  }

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
  menu.run(FileMenu::SaveProject);
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(prompts.records[0].kind, ScriptedPrompts::Record::Kind::FileDialog);
  EXPECT_TRUE(project->SettingPath.isEmpty());
  EXPECT_TRUE(project->isModified());

  prompts.files = {path(QStringLiteral("saved.ixp"))};
  menu.run(FileMenu::SaveProject);
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("saved.ixp"))));
  EXPECT_FALSE(project->isModified());
  EXPECT_EQ(recent.entries(), QStringList{path(QStringLiteral("saved.ixp"))});
  EXPECT_TRUE(messages().isEmpty());

  // Dialogs now start in the most recent project's folder.
  prompts.records.clear();
  menu.run(FileMenu::OpenScript);
  ASSERT_EQ(prompts.records.size(), 1u);
  EXPECT_EQ(QDir::cleanPath(prompts.records[0].file.initialFolder), QDir::cleanPath(folder.path()));
}

TEST_F(FileMenuTest, FailuresShowText124WithTheOperationName) {
  // A recent entry whose file has gone.
  recent.AddRecentProject(path(QStringLiteral("gone.ixp")));
  menu.run(FileMenu::FirstRecent);
  EXPECT_EQ(messages(), QStringList{LFormat(124, LStr(123))});

  prompts.records.clear();
  prompts.files = {path(QStringLiteral("missing.vbs"))};
  menu.run(FileMenu::OpenScript);
  EXPECT_EQ(messages(), QStringList{LFormat(124, LStr(120))});
}

TEST_F(FileMenuTest, NewProjectLogsItsStepsAndEmptiesTheList) {
  ASSERT_TRUE(project->AddIxoScript(writeScript(QStringLiteral("a.vbs")), {}, true, false, false, {}));
  prompts.answers = {MsgBox::No};
  menu.run(FileMenu::NewProject);
  EXPECT_EQ(project->scripts().count(), 0);
  EXPECT_TRUE(project->log().lines().contains(LStr(112)));
  EXPECT_TRUE(project->log().lines().contains(LStr(113)));
  EXPECT_FALSE(project->isModified());
}

TEST_F(FileMenuTest, CsvImportAndExportGoThroughTheDataSheet) {
  const QString source = writeFile(QStringLiteral("in.csv"), "x,y\r\n1,2\r\n");
  prompts.files = {source};
  menu.run(FileMenu::ImportCsv);
  EXPECT_EQ(project->dataSheet().cell(2, 2), QStringLiteral("2"));
  prompts.files = {path(QStringLiteral("out.csv"))};
  menu.run(FileMenu::ExportCsv);
  const QByteArray written = readFile(path(QStringLiteral("out.csv")));
  EXPECT_TRUE(written.startsWith("x,y")) << written.left(40).toStdString();
  EXPECT_TRUE(written.contains("\r\n1,2")) << written.left(40).toStdString();
}

}  // namespace
}  // namespace tarvix::test
