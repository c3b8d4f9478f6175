/*
 * Checks, on the small file system provided by the SmallDisk fixture, that a project save fails in
 * two cases. The first is running out of space; the second is a read-only remount. Either way the
 * earlier project file keeps its bytes, and the full-disk failure leaves no ".tmp" staging file. A
 * process VarsStore and an engine root are set up because VarsTexts draws on the engine context's
 * data store, and the process store is reset once the project has gone out of scope.
 */
#include <QFile>

#include "base/TextFile.h"
#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "project/Project.h"
#include "project/VarsTexts.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"

namespace tarvix::test {
namespace {

// A save onto a full or read-only disk fails and leaves the project file as
// it was, with no staging file behind.
TEST_F(SmallDisk, ProjectSaveReportsAFullDiskAndKeepsTheProjectFile) {
  ScriptedPrompts prompts;
  auto store = std::make_shared<engine::VarsStore>(QString(), 20, 10);
  engine::setProcessVarsStore(store);
  auto root = makeRef<engine::EngineRoot>();
  VarsTexts texts(root->defaultContext()->connectDataStore());
  {
    Project project(texts);
    ASSERT_TRUE(writeFileAtomic(path("a.vbs"), "Sub Main\r\nEnd Sub\r\n"));
    ASSERT_TRUE(project.AddIxoScript(path("a.vbs"), {}, true, false, false, {}));
    const QString file = path("p.ixp");
    ASSERT_TRUE(project.SaveProject(file));
    const QByteArray saved = readFileBytes(file).value_or("<missing>");

    // 4000-character tool hints on every macro make the new file much larger than the saved one,
    // so it cannot fit once the disk is filled.
    for (auto& macro : project.macros) macro.strToolHint = QString(4000, u'h');
    fill();
    EXPECT_FALSE(project.SaveProject(file));
    EXPECT_EQ(readFileBytes(file).value_or("<missing>"), saved);
    EXPECT_FALSE(QFile::exists(file + ".tmp"));

    // The filler is removed so that space is no longer the cause and only the read-only mount
    // makes this save fail.
    QFile::remove(path("filler"));
    remount(MS_RDONLY);
    EXPECT_FALSE(project.SaveProject(file));
    EXPECT_EQ(readFileBytes(file).value_or("<missing>"), saved);
    remount(0);
  }
  // This runs after the block has destroyed the project, so no project is still using the process
  // store when it is cleared.
  engine::setProcessVarsStore(nullptr);
}

}  // namespace
}  // namespace tarvix::test
