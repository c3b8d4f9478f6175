/*
 * Tests how the program picks its folders and files, and the file dialog wrapper. WritableFolderOr
 * returns the given folder with a trailing slash when it can be written and isn't an installed
 * layout; otherwise it returns a Tarvix folder under the user's config location, creating that
 * folder. ReadOnlyDataFile looks beside the executable first and then in the installed data
 * folder. ShowFileDialog is driven through ScriptedPrompts, which answers each prompt from its
 * queued files and records every request it receives. Tests that change the program folder or
 * XDG_CONFIG_HOME put the old value back before they end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/ProgramFolder.h"
#include "lang/modLocale.h"
#include "platform/FileDialog.h"
#include "profile/clsProfile.h"
#include "support/ScriptedPrompts.h"

namespace tarvix {
namespace {

// Sets the program folder override for as long as the object lives and clears it with an empty
// string when it is destroyed, so one test's temporary folder never leaks into the next test.
class ProgramFolderOverride {
 public:
  explicit ProgramFolderOverride(const QString& folder) { SetProgramFolderOverride(folder); }
  ~ProgramFolderOverride() { SetProgramFolderOverride({}); }
};

TEST(ProgramFolder, IsTheExecutableFolderWhenWritableElseTheUserFolder) {
  QTemporaryDir dir;
  // An existing temporary folder can be written and has no share/tarvix beside it, so it comes
  // back unchanged with a slash appended.
  EXPECT_EQ(WritableFolderOr(dir.path(), QStandardPaths::GenericConfigLocation), dir.path() + "/");

  // The variable is saved before being redirected and restored afterwards; EXPECT failures don't
  // return early, so the restore always runs.
  const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
  // A folder that doesn't exist can't be written, so the user config folder under the redirected
  // XDG_CONFIG_HOME is used, and it is created on the way.
  EXPECT_EQ(WritableFolderOr(dir.filePath("not-there"), QStandardPaths::GenericConfigLocation),
            dir.filePath("config/Tarvix/"));
  EXPECT_TRUE(QDir(dir.filePath("config/Tarvix")).exists());
  qputenv("XDG_CONFIG_HOME", savedConfigHome);

  // Whatever the real folders are, both end in '/' so callers can append a file name directly.
  EXPECT_TRUE(ProgramFolder().endsWith('/'));
  EXPECT_TRUE(UserDataFolder().endsWith('/'));
}

TEST(ProgramFolder, TheDefaultProfileIsTheExecutableNameInTheProgramFolder) {
  QTemporaryDir dir;
  ProgramFolderOverride use(dir.path());
  EXPECT_EQ(ProgramFolder(), dir.path() + "/");
  // The default profile is named after the running test executable and placed in the overridden
  // program folder.
  EXPECT_EQ(clsProfile().FileName(), dir.filePath("test_base.ini"));
}

// A folder tree laid out as an installation: <prefix>/bin and <prefix>/share/tarvix.
class InstalledTree {
 public:
  // mkpath also creates the missing parents, so both folders exist before any lookup runs.
  InstalledTree() {
    QDir().mkpath(bin());
    QDir().mkpath(data());
  }
  QString bin() const { return dir_.filePath("prefix/bin"); }
  QString data() const { return dir_.filePath("prefix/share/tarvix"); }
  // ASSERT_TRUE inside a void helper returns only from the helper, and the calling test keeps
  // running.
  static void copyLibrary(const QString& folder) {
    ASSERT_TRUE(QFile::copy(TARVIX_BIN_DIR "/LangRes.dll", QDir(folder).filePath("LangRes.dll")));
  }

 private:
  // The whole tree is removed when the InstalledTree goes out of scope.
  QTemporaryDir dir_;
};

TEST(ReadOnlyData, IsFoundBesideTheExecutableThenInTheInstalledDataFolder) {
  InstalledTree tree;
  // The data folder is found from bin as its parent's share/tarvix.
  EXPECT_EQ(InstalledDataFolder(tree.bin()), tree.data() + "/");
  // When the file is in neither place, the lookup still gives the path beside the executable.
  EXPECT_EQ(ReadOnlyDataFile("LangRes.dll", tree.bin()), tree.bin() + "/LangRes.dll");  // nowhere

  InstalledTree::copyLibrary(tree.data());
  const QString installed = ReadOnlyDataFile("LangRes.dll", tree.bin());
  EXPECT_EQ(installed, tree.data() + "/LangRes.dll");
  // The texts of an installed program come from there.
  InitLocale(1041, installed);
  EXPECT_EQ(CurrentLanguage(), 1041);
  EXPECT_FALSE(LStr(2072).isEmpty());
  InitLocale(1033, TARVIX_BIN_DIR "/LangRes.dll");

  // Once a copy sits beside the executable, it takes precedence over the installed one.
  InstalledTree::copyLibrary(tree.bin());
  EXPECT_EQ(ReadOnlyDataFile("LangRes.dll", tree.bin()), tree.bin() + "/LangRes.dll");
}

TEST(ReadOnlyData, AnInstalledProgramKeepsItsSettingsInTheUserFolderEvenWhenItsFolderIsWritable) {
  InstalledTree tree;
  QTemporaryDir home;
  const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
  // bin counts as installed because share/tarvix exists next to it, so settings go to the user
  // folder even though bin is writable.
  EXPECT_TRUE(IsInstalledLayout(tree.bin()));
  EXPECT_EQ(WritableFolderOr(tree.bin(), QStandardPaths::GenericConfigLocation), home.filePath("config/Tarvix/"));
  // A build tree or portable copy has no installed data folder: it writes beside itself.
  QTemporaryDir portable;
  EXPECT_FALSE(IsInstalledLayout(portable.path()));
  EXPECT_EQ(WritableFolderOr(portable.path(), QStandardPaths::GenericConfigLocation), portable.path() + "/");
  qputenv("XDG_CONFIG_HOME", savedConfigHome);
}

TEST(ShowFileDialog, AsksThePromptServiceWithTitleFilterFolderAndOverwriteFlag) {
  QTemporaryDir dir;
  ProgramFolderOverride use(dir.path());
  test::ScriptedPrompts prompts;
  // Two scripted answers, a chosen path and then an empty string for cancel; mode 2 is neither
  // Open nor Save and returns "" without prompting, which is why only two requests are recorded.
  prompts.files = {"/tmp/chosen.vbs", ""};
  const QString filter = "Scripts (*.vbs *.vbe)";

  EXPECT_EQ(ShowFileDialog(FileDialogMode::Open, filter, ""), "/tmp/chosen.vbs");
  EXPECT_EQ(ShowFileDialog(FileDialogMode::Save, filter, "/work", 6), "");  // cancelled
  EXPECT_EQ(ShowFileDialog(2, filter, ""), "");
  ASSERT_EQ(prompts.records.size(), 2u);

  const FileDialogRequest& open = prompts.records[0].file;
  EXPECT_EQ(open.mode, FileDialogRequest::Mode::Open);
  EXPECT_EQ(open.title, LStr(210));
  EXPECT_EQ(open.filter, filter);
  // An empty initial folder falls back to the program folder.
  EXPECT_EQ(open.initialFolder, dir.path());

  const FileDialogRequest& save = prompts.records[1].file;
  EXPECT_EQ(save.mode, FileDialogRequest::Mode::Save);
  EXPECT_EQ(save.title, LStr(211));
  EXPECT_EQ(save.initialFolder, "/work");
  // With flags 6 the Save request asks before overwriting; HideReadOnly alone leaves confirmation
  // off.
  EXPECT_TRUE(save.confirmOverwrite);
  ShowFileDialog(FileDialogMode::Save, filter, "", FileDialogFlags::HideReadOnly);
  EXPECT_FALSE(prompts.records.back().file.confirmOverwrite);
}

TEST(ShowFileDialog, ASavedNameWithoutExtensionGetsTheFirstFiltersOne) {
  test::ScriptedPrompts prompts;
  // Each case gives the filter, the path the prompt answers with, the suffix expected in the
  // request and the final result.
  const struct {
    const char* filter;
    const char* chosen;
    const char* suffix;
    const char* result;
  } cases[] = {
      {"Tarvix Projects (*.ixp);;All Files (*)", "/p/myproj", "ixp", "/p/myproj.ixp"},
      {"Tarvix Projects (*.ixp);;All Files (*)", "/p/myproj.IXP", "ixp", "/p/myproj.IXP"},
      {"Tarvix Projects (*.ixp);;All Files (*)", "/p/my.data/proj.txt", "ixp", "/p/my.data/proj.txt"},
      {"Tarvix Projects (*.ixp);;All Files (*)", "/p/my.data/proj", "ixp", "/p/my.data/proj.ixp"},
      {"Scripts (*.vbs *.vbe)", "/p/s", "vbs", "/p/s.vbs"},
      {"All Files (*);;Bitmap Files (*.bmp)", "/p/picture", "", "/p/picture"},
      {"Tarvix Projects (*.ixp)", "", "ixp", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // One scripted answer per case, used up by the call below.
    prompts.files = {QString::fromUtf8(c.chosen)};
    EXPECT_EQ(ShowFileDialog(FileDialogMode::Save, QString::fromUtf8(c.filter), "/p"), QString::fromUtf8(c.result));
    EXPECT_EQ(prompts.records.back().file.defaultSuffix, QString::fromUtf8(c.suffix));
  }
}

}  // namespace
}  // namespace tarvix
