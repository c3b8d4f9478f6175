// Breakpoints travel with the project: extra keys in a script's row section,
// which a reader that does not know them passes over.
#include <QFile>

#include "project/MessageLog.h"
#include "project/Project.h"
#include "project/ProjectFileReader.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

using ProjectBreakpoints = ProjectFixture;

// The rest of a project file with one script row, as the program writes it.
const QByteArray kRestOfProject =
    "[Properties]\r\nCreateUserObject=0\r\nObjectCount=0\r\nShutdown=0\r\nSDVarsID=1\r\nSDDelay=0\r\nLoadCRD=0\r\n"
    "CRDFile=\r\nChangeSize=0\r\nDataSizeRow=100\r\nDataSizeCol=10\r\nSaveHelp=0\r\n";

TEST_F(ProjectBreakpoints, KeptPerScriptThroughSaveAndOpen) {
  writeScript(QStringLiteral("a.vbs"), QStringLiteral("x = 1\r\ny = 2\r\nz = 3\r\nw = 4\r\n"));
  const QString file = writeFile(QStringLiteral("p.ixp"),
                                 "[grdScripts(1)]\r\nFile=.\\a.vbs\r\nStartup=\r\nChecked=True\r\nLocked=False\r\n"
                                 "System=False\r\nBreakpointCount=4\r\nBreakpoint1=2,0,\r\n"
                                 "Breakpoint2=3,5,x = 1, y\r\nBreakpoint3=oops\r\nBreakpoint4=-1,0,\r\n" +
                                     kRestOfProject);
  ASSERT_TRUE(project->OpenProject(file)) << project->log().lines().join(QLatin1Char(10)).toStdString();
  engine::IxoScript* script = project->scripts().GetRowScript(0);
  ASSERT_NE(script, nullptr);
  // The damaged entries are left out; the others keep hit count and condition.
  ASSERT_EQ(script->breakpointLines(), (QList<int>{2, 3}));
  EXPECT_EQ(script->breakpoints().at(3).hitCount, 5);
  EXPECT_EQ(script->breakpoints().at(3).condition, QStringLiteral("x = 1, y"));
  EXPECT_FALSE(project->isModified());

  // A changed breakpoint is a change to the project: closing asks to save it.
  script->clearBreakpoint(2);
  EXPECT_TRUE(project->isModified());
  script->setBreakpoint(4);
  const QString saved = path(QStringLiteral("saved.ixp"));
  ASSERT_TRUE(project->SaveProject(saved));
  const QByteArray bytes = readFile(saved);
  EXPECT_TRUE(bytes.contains("Breakpoint1=3,5,x = 1, y\r\nBreakpoint2=4,0,\r\nBreakpointCount=2\r\n")) << bytes.constData();

  project.reset();
  project = std::make_unique<Project>(*varsTexts);
  ASSERT_TRUE(project->OpenProject(saved));
  EXPECT_EQ(project->scripts().GetRowScript(0)->breakpointLines(), (QList<int>{3, 4}));
}

TEST_F(ProjectBreakpoints, AScriptWithoutBreakpointsWritesNoKeys) {
  writeScript(QStringLiteral("a.vbs"));
  const QString file = writeFile(QStringLiteral("p.ixp"),
                                 "[grdScripts(1)]\r\nFile=.\\a.vbs\r\nStartup=\r\nChecked=True\r\nLocked=False\r\n"
                                 "System=False\r\n" + kRestOfProject);
  ASSERT_TRUE(project->OpenProject(file));
  ASSERT_TRUE(project->SaveProject(file));
  EXPECT_FALSE(readFile(file).contains("Breakpoint"));
}

}  // namespace
}  // namespace tarvix::test
