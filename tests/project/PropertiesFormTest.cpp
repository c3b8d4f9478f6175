/*
 * Tests the properties form model and the user-object editor without any widgets. A form is
 * snapshotted from the project with of() and then applied together with an editor loaded from the
 * project's object list. The result reports whether anything changed and whether the change waits
 * for the next opening. The number checks, the add and remove rules and the saved list are checked
 * directly.
 */
#include "project/PropertiesForm.h"
#include "project/UserObjectEditor.h"
#include "support/ProjectFixture.h"

namespace tarvix::test {
namespace {

using PropertiesFormTest = ProjectFixture;

// From the table: a whole number may be fractional or written with an exponent but must fit an
// int, so 2147483647 passes and 2147483648 fails. A task delay must stay below 60, so 59.5 passes.
// Rows go up to 1000 and columns up to 100. Zero and negatives fail both, yet 0.6 passes and so
// does 1000.4 as rows.
TEST(PropertiesChecks, NumberBoxes) {
  const struct {
    const char* text;
    bool whole, taskDelay, rows, columns;
  } cases[] = {
      {"3", true, true, true, true},
      {"59.5", true, true, true, true},
      {"60", true, false, true, true},
      {"-1", true, false, false, false},
      {"0", true, true, false, false},
      {"100", true, false, true, true},
      {"101", true, false, true, false},
      {"1000", true, false, true, false},
      {"1000.4", true, false, true, false},
      {"1001", true, false, false, false},
      {"0.6", true, true, true, true},
      {"2147483647", true, false, false, false},
      {"2147483648", false, false, false, false},
      {"-2147483649", false, false, false, false},
      {"1e3", true, false, true, false},
      {"", false, false, false, false},
      {"abc", false, false, false, false},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(PropertiesForm::isWholeNumberText(text), c.whole) << c.text;
    EXPECT_EQ(PropertiesForm::isTaskDelayText(text), c.taskDelay) << c.text;
    EXPECT_EQ(PropertiesForm::isSizeText(text, PropertiesForm::kMaxRows), c.rows) << c.text;
    EXPECT_EQ(PropertiesForm::isSizeText(text, PropertiesForm::kMaxColumns), c.columns) << c.text;
  }
}

// A form taken straight from the project and applied unchanged must leave the modified flag clear.
TEST_F(PropertiesFormTest, OkWithoutChangesLeavesTheProjectAlone) {
  UserObjectEditor objects;
  objects.LoadListObject(project->m_colObjects);
  const auto outcome = PropertiesForm::of(*project).apply(*project, objects);
  EXPECT_FALSE(outcome.changed);
  EXPECT_FALSE(outcome.reopenNeeded);
  EXPECT_FALSE(project->isModified());
}

// The stored values are rounded: the text "59.5" is saved as 60 and "7.0" as 7. Save-help needs no
// reopen.
TEST_F(PropertiesFormTest, SaveHelpAloneActsAtOnce) {
  UserObjectEditor objects;
  objects.LoadListObject(project->m_colObjects);
  PropertiesForm form = PropertiesForm::of(*project);
  form.saveHelp = true;
  form.taskDelaySeconds = QStringLiteral("59.5");
  form.varsId = QStringLiteral("7.0");
  const auto outcome = form.apply(*project, objects);
  EXPECT_TRUE(outcome.changed);
  EXPECT_FALSE(outcome.reopenNeeded);
  EXPECT_TRUE(project->isModified());
  EXPECT_EQ(project->properties.m_chkSaveHelp, 1);
  EXPECT_EQ(project->properties.m_lTaskDelay, 60);
  EXPECT_EQ(project->properties.m_lVarsID, 7);
}

// Update() is false until the list is touched. Ticking and unticking the same item still counts,
// and applying such a change alone sets reopenNeeded.
TEST_F(PropertiesFormTest, ObjectListAloneNeedsTheNextOpening) {
  UserObjectEditor objects;
  objects.LoadListObject(project->m_colObjects);
  ASSERT_EQ(objects.items().size(), 1u);  // the default "Qdb" item
  EXPECT_TRUE(objects.items()[0].isDefault);
  EXPECT_FALSE(objects.Update());
  objects.setChecked(0, true);
  objects.setChecked(0, false);  // ticking and unticking still counts
  EXPECT_TRUE(objects.Update());
  const auto outcome = PropertiesForm::of(*project).apply(*project, objects);
  EXPECT_TRUE(outcome.reopenNeeded);
  EXPECT_TRUE(project->isModified());
  ASSERT_EQ(project->m_colObjects.items().size(), 1u);
  EXPECT_TRUE(project->m_colObjects.items()[0]->m_bLocked);  // saved as locked
  EXPECT_EQ(project->m_colObjects.items()[0]->m_strCreateString, QStringLiteral("IxoSQL.IxoSQLEngine"));
}

// The editor starts from an empty list, yet item 0 then exists and cannot be removed. An empty
// name or create string returns 239, and a name that matches an existing one regardless of case
// returns 240. Refused adds leave Update() false. The fourth argument becomes m_bAddtoMenu, a new
// item is saved unchecked, and find matches "shell" to "Shell".
TEST(UserObjectEditor, AddRemoveRules) {
  UserObjectEditor editor;
  editor.LoadListObject(UserObjectList());
  EXPECT_EQ(editor.add(QString(), QStringLiteral("X.Y"), {}, false), 239);
  EXPECT_EQ(editor.add(QStringLiteral("A"), QString(), {}, false), 239);
  EXPECT_EQ(editor.add(QStringLiteral("QDB"), QStringLiteral("X.Y"), {}, false), 240);
  EXPECT_FALSE(editor.Update());
  EXPECT_FALSE(editor.canRemove(0));
  EXPECT_FALSE(editor.remove(0));
  EXPECT_EQ(editor.add(QStringLiteral("Shell"), QStringLiteral("X.Y"), QStringLiteral("Run things"), true), 0);
  EXPECT_TRUE(editor.Update());
  EXPECT_TRUE(editor.canRemove(1));
  const auto list = editor.SaveListObject();
  ASSERT_TRUE(list.has_value());
  EXPECT_TRUE(list->find(QStringLiteral("shell"))->m_bAddtoMenu);
  EXPECT_FALSE(list->find(QStringLiteral("shell"))->m_bChecked);
  EXPECT_TRUE(editor.remove(1));
  EXPECT_EQ(editor.items().size(), 1u);
}

}  // namespace
}  // namespace tarvix::test
