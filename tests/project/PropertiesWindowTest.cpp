/*
 * Drives the properties dialog and the object-reference dialog through their real widgets. The
 * fixture's prompts record every message the dialogs show, so each test checks both the project
 * state and the exact texts shown. The cases cover OK with no change, changes that need the next
 * opening, validation that keeps the dialog open, the reference editor's add and remove rules, and
 * launching an outside model editor that the dialog waits for.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>

#include "lang/modLocale.h"
#include "project/windows/CheckedLineEdit.h"
#include "project/windows/frmProperty.h"
#include "project/windows/frmReference.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

class PropertiesWindowTest : public ProjectFixture {
 protected:
  // Returns the text of each recorded prompt in the order the prompts were shown.
  QStringList shownTexts() const {
    QStringList texts;
    for (const auto& record : prompts.records) texts << record.text;
    return texts;
  }
};

TEST_F(PropertiesWindowTest, OkWithoutChangesShowsNothing) {
  frmProperty dialog(*project);
  dialog.cmdOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(project->isModified());
  EXPECT_TRUE(prompts.records.empty());
}

// Only the object list changes here, so OK shows the note with text 9013 as its single prompt, and
// the tick is saved into the project list.
TEST_F(PropertiesWindowTest, ObjectListChangeAloneShowsTheReopenNote) {
  frmProperty dialog(*project);
  QTreeWidgetItem* qdb = dialog.reference->lstObject->topLevelItem(0);
  ASSERT_NE(qdb, nullptr);
  EXPECT_EQ(qdb->text(0), QStringLiteral("Qdb"));
  qdb->setCheckState(0, Qt::Checked);
  dialog.cmdOK->click();
  EXPECT_TRUE(project->isModified());
  EXPECT_EQ(shownTexts(), QStringList{LStr(9013)});
  EXPECT_TRUE(project->m_colObjects.items().at(0)->m_bChecked);
}

TEST_F(PropertiesWindowTest, SaveHelpAloneActsWithoutTheNote) {
  frmProperty dialog(*project);
  dialog.chkSaveHelp->setChecked(true);
  dialog.cmdOK->click();
  EXPECT_TRUE(project->isModified());
  EXPECT_TRUE(prompts.records.empty());
}

// The other size boxes start disabled and follow chkData. The refused clicks leave the dialog open
// and add no prompt, since only the final note is recorded. Changing the row size leads to that
// 9013 note, and the delay text 59.5 is stored as 60.
TEST_F(PropertiesWindowTest, BoxesFollowTheirChecksAndBadTextsKeepTheDialogOpen) {
  frmProperty dialog(*project);
  EXPECT_FALSE(dialog.txtVarsID->isEnabled());
  EXPECT_TRUE(dialog.txtTaskDelay->isEnabled());
  EXPECT_FALSE(dialog.txtDataSize[0]->isEnabled());
  EXPECT_FALSE(dialog.cmdRefer->isEnabled());
  EXPECT_TRUE(dialog.cmdEdit->isEnabled());
  dialog.chkData->setChecked(true);
  EXPECT_TRUE(dialog.txtDataSize[1]->isEnabled());

  dialog.txtTaskDelay->setText(QStringLiteral("60"));
  dialog.cmdOK->click();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  dialog.txtTaskDelay->setText(QStringLiteral("59.5"));
  dialog.txtDataSize[0]->setText(QStringLiteral("1001"));
  dialog.cmdOK->click();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  dialog.txtDataSize[0]->setText(QStringLiteral("1000"));
  dialog.txtDataSize[1]->setText(QStringLiteral("100"));
  dialog.cmdOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(project->properties.m_lTaskDelay, 60);
  EXPECT_EQ(project->properties.m_iDataSizeRow, 1000);
  EXPECT_EQ(shownTexts(), QStringList{LStr(9013)});
}

// A duplicate name, even in another case, shows text 240 and leaves Update() false. Remove is
// enabled only for an item that is not the default.
TEST_F(PropertiesWindowTest, ReferenceEditorRules) {
  frmReference editor;
  editor.LoadListObject(project->m_colObjects);
  editor.lstObject->setCurrentItem(editor.lstObject->topLevelItem(0));
  EXPECT_FALSE(editor.cmdRemove->isEnabled());  // "Qdb" cannot be removed
  editor.txtUserName->setText(QStringLiteral("QDB"));
  editor.txtCreateString->setText(QStringLiteral("X.Y"));
  editor.cmdAdd->click();
  EXPECT_EQ(shownTexts(), QStringList{LStr(240)});
  EXPECT_FALSE(editor.Update());
  editor.txtUserName->setText(QStringLiteral("Other"));
  editor.cmdAdd->click();
  ASSERT_EQ(editor.lstObject->topLevelItemCount(), 2);
  EXPECT_TRUE(editor.Update());
  editor.lstObject->setCurrentItem(editor.lstObject->topLevelItem(1));
  EXPECT_TRUE(editor.cmdRemove->isEnabled());
  editor.cmdRemove->click();
  EXPECT_EQ(editor.lstObject->topLevelItemCount(), 1);
}

// A file that does not exist starts no editor and shows no prompt.
TEST_F(PropertiesWindowTest, EditWithAMissingFileDoesNothing) {
  frmProperty dialog(*project);
  dialog.chkPreload->setChecked(true);
  dialog.txtPreCRDFile->setText(path(QStringLiteral("missing.crd")));
  dialog.cmdEdit->click();
  EXPECT_FALSE(dialog.isEditingModel());
  EXPECT_TRUE(prompts.records.empty());
}

// A real process stands in for the editor: it runs until a release file
// appears. Meanwhile the dialog refuses to close with text 243.
TEST_F(PropertiesWindowTest, DialogWaitsForTheModelEditorAndRefusesToClose) {
  // Registers the script as the XDG default handler for text/plain through a desktop entry and
  // mimeapps.list in the writable config and data locations. Opening model.crd then runs the
  // script, and the script only exits once the release file exists.
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString applications =
      QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("applications"));
  ASSERT_TRUE(QDir().mkpath(config) && QDir().mkpath(applications));
  const QString release = path(QStringLiteral("release"));
  const QString editor = writeFile(QStringLiteral("editor.sh"),
                                   QStringLiteral("#!/bin/sh\nwhile [ ! -e '%1' ]; do sleep 0.05; done\n").arg(release).toUtf8());
  QFile(editor).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile desktop(QDir(applications).filePath(QStringLiteral("tarvix-model-editor.desktop")));
  ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
  desktop.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Model editor\nExec=%1 %f\n").arg(editor).toUtf8());
  desktop.close();
  QFile list(QDir(config).filePath(QStringLiteral("mimeapps.list")));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("[Default Applications]\ntext/plain=tarvix-model-editor.desktop;\n");
  list.close();
  const QString model = writeFile(QStringLiteral("model.crd"), "VARS 1 = 0\n");

  frmProperty dialog(*project);
  dialog.chkPreload->setChecked(true);
  dialog.txtPreCRDFile->setText(model);
  dialog.show();
  bool refusedWhileRunning = false;
  // This fires while the click below is still waiting. The reject must be refused: the dialog
  // stays visible and still reports editing. Writing the release file afterwards lets the script
  // end.
  QTimer::singleShot(300, &dialog, [&] {
    dialog.reject();
    refusedWhileRunning = dialog.isVisible() && dialog.isEditingModel();
    writeFile(QStringLiteral("release"), "done");
  });
  dialog.cmdEdit->click();  // returns when the editor has ended
  EXPECT_TRUE(refusedWhileRunning);
  EXPECT_EQ(shownTexts(), QStringList{LStr(243)});
  EXPECT_FALSE(dialog.isEditingModel());
  dialog.reject();
  EXPECT_FALSE(dialog.isVisible());
  // Removes the handler registration so that later tests do not launch the script.
  list.remove();
  desktop.remove();
}

}  // namespace
}  // namespace tarvix::test
