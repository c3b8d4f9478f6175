#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "profile/ProfileDocument.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectProperties.h"
#include "project/UserObjectList.h"
#include "project/VarsEventBindings.h"
#include "project/clsMacroSetting.h"
#include "project/clsTaskSetting.h"

namespace tarvix {

// Builds a project file's text in memory, section by section in the order
// the sections are written, so the whole file goes to disk in one write.
// Paths are stored relative to the project file.
class ProjectFileWriter {
 public:
  explicit ProjectFileWriter(QString projectPath);

  void writeScriptRow(const QString& rowNumber, const ScriptRowRecord& row);
  void writeEvents(const QString& scriptName, const EventSettingList& bindings);
  // The task and macro file names are stored as they stand.
  void writeTask(int number, const clsTaskSetting& task);
  void writeMacro(int number, const clsMacroSetting& macro);
  void writePanel(const QString& panelPath);
  // Slot texts in slot order; empty texts are skipped. Line breaks inside a
  // text are stored as blanks, since a value must stay on its line.
  void writeVarsTexts(const QString& section, const QList<QPair<int, QString>>& slotTexts);
  void writeProperties(const ProjectProperties& properties, const UserObjectList& objects);
  void writeVersion(const QString& appVersion);
  // A key of a section that a feature above the project keeps.
  void writePartValue(const QString& section, const QString& key, const QString& value) { put(section, key, value); }

  // False when a value could not be stored on one line (a name or path with
  // a line break).
  bool ok() const { return ok_; }
  const ProfileDocument& document() const { return document_; }

 private:
  void put(const QString& section, const QString& key, const QString& value);
  void putNumber(const QString& section, const QString& key, qint64 value);
  void putPath(const QString& section, const QString& key, const QString& path);

  QString projectPath_;
  ProfileDocument document_;
  bool ok_ = true;
};

}  // namespace tarvix
