/*
 * Loads the project's properties into dialog texts and flags, checks typed numbers, and writes
 * changes back in two groups. The immediate group holds the shutdown, delay, help and variable
 * settings; the reopen group holds the preload, priority, size and object settings, and its store
 * also replaces the project's object list. apply compares each form value with the stored one and
 * stores a whole group when any value in it differs. It marks the project modified once if either
 * group was stored.
 */
#include "project/PropertiesForm.h"

#include <cmath>
#include <limits>

#include "dispatch/NumberText.h"
#include "project/Project.h"
#include "project/UserObjectEditor.h"

namespace tarvix {

namespace {

// Infinite or NaN results count as unreadable, so every check below rejects them.
std::optional<double> numberOf(const QString& text) {
  const auto value = parseNumberText(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// Halves to even, as the automation conversion to a whole number rounds.
double rounded(double value) { return std::nearbyint(value); }

// Unreadable text becomes 0. Ties round to even: "2.5" stores 2 and "3.5" stores 4.
qint32 whole(const QString& text) { return static_cast<qint32>(rounded(numberOf(text).value_or(0))); }

// Compares the unrounded value, so "2.4" differs from a stored 2 even though whole() would store
// it as 2.
bool differs(const QString& text, qint64 stored) { return numberOf(text).value_or(0) != static_cast<double>(stored); }

}  // namespace

PropertiesForm PropertiesForm::of(const Project& project) {
  const ProjectProperties& p = project.properties;
  PropertiesForm form;
  // A stored flag counts as checked only when it equals 1.
  form.shutdown = p.m_chkShutdown == 1;
  form.varsId = QString::number(p.m_lVarsID);
  form.shutdownDelay = QString::number(p.m_lShutdownDelay);
  form.taskDelay = p.m_chkTaskDelay == 1;
  form.taskDelaySeconds = QString::number(p.m_lTaskDelay);
  form.saveHelp = p.m_chkSaveHelp == 1;
  form.createObjects = p.m_chkCreateQdb == 1;
  form.preload = p.m_chkPreload == 1;
  form.modelFile = p.m_txtPreCRDFile;
  form.priority = p.m_chkPriority == 1;
  form.priorityIndex = p.m_iPriority;
  form.changeSize = p.m_chkChangeSize == 1;
  form.rows = QString::number(p.m_iDataSizeRow);
  form.columns = QString::number(p.m_iDataSizeCol);
  return form;
}

bool PropertiesForm::isWholeNumberText(const QString& text) {
  const auto value = numberOf(text);
  // The range is checked after rounding, so "2147483647.4" rounds to 2147483647 and passes.
  return value && rounded(*value) >= std::numeric_limits<qint32>::min() &&
         rounded(*value) <= std::numeric_limits<qint32>::max();
}

bool PropertiesForm::isTaskDelayText(const QString& text) {
  const auto value = numberOf(text);
  // The bounds apply to the unrounded value, so "59.9" passes.
  return value && *value >= 0 && *value < 60;
}

bool PropertiesForm::isSizeText(const QString& text, int maximum) {
  const auto value = numberOf(text);
  return value && rounded(*value) >= 1 && rounded(*value) <= maximum;
}

PropertiesForm::Outcome PropertiesForm::apply(Project& project, const UserObjectEditor& objects) const {
  ProjectProperties& p = project.properties;
  Outcome outcome;
  // The || chain short-circuits: objects.Update() runs only when no earlier comparison found a
  // change, and a true result counts as a change here.
  const bool immediateChanged = int(shutdown) != p.m_chkShutdown || int(taskDelay) != p.m_chkTaskDelay ||
                                int(saveHelp) != p.m_chkSaveHelp || differs(taskDelaySeconds, p.m_lTaskDelay) ||
                                differs(varsId, p.m_lVarsID) || differs(shutdownDelay, p.m_lShutdownDelay) ||
                                objects.Update();
  if (immediateChanged) {
    outcome.changed = true;
    p.m_chkSaveHelp = saveHelp;
    p.m_chkShutdown = shutdown;
    p.m_lVarsID = whole(varsId);
    p.m_lShutdownDelay = whole(shutdownDelay);
    p.m_chkTaskDelay = taskDelay;
    p.m_lTaskDelay = whole(taskDelaySeconds);
  }
  // objects.Update() is evaluated again, so an edited object list also triggers the reopen group
  // and the reopen notice.
  const bool reopenChanged = differs(rows, p.m_iDataSizeRow) || differs(columns, p.m_iDataSizeCol) ||
                             modelFile != p.m_txtPreCRDFile || int(changeSize) != p.m_chkChangeSize ||
                             int(priority) != p.m_chkPriority || int(preload) != p.m_chkPreload ||
                             int(createObjects) != p.m_chkCreateQdb || priorityIndex != p.m_iPriority ||
                             objects.Update();
  if (reopenChanged) {
    outcome.changed = outcome.reopenNeeded = true;
    p.m_chkPreload = preload;
    p.m_txtPreCRDFile = modelFile;
    p.m_chkPriority = priority;
    p.m_iPriority = static_cast<qint16>(priorityIndex);
    p.m_chkChangeSize = changeSize;
    p.m_iDataSizeRow = static_cast<qint16>(whole(rows));
    p.m_iDataSizeCol = static_cast<qint16>(whole(columns));
    p.m_chkSaveHelp = saveHelp;
    p.m_chkCreateQdb = createObjects;
    // If the editor cannot build the list, the other reopen values are still stored. The old
    // object list stays, and objectListKept reports it.
    if (auto list = objects.SaveListObject()) {
      project.m_colObjects = std::move(*list);
    } else {
      outcome.objectListKept = true;
    }
  }
  // Marked modified once, after both groups, whichever of them stored.
  if (outcome.changed) project.setModified(true);
  return outcome;
}

}  // namespace tarvix
