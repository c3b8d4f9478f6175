#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/language/Breakpoints.h"
#include "project/ProjectProperties.h"
#include "project/clsEventSetting.h"
#include "project/clsMacroSetting.h"
#include "project/clsObject.h"
#include "project/clsTaskSetting.h"

namespace tarvix {

class clsProfile;

// A value in a project file that cannot be read: the open fails.
class ProjectFileError : public std::runtime_error {
 public:
  ProjectFileError(const QString& section, const QString& key)
      : std::runtime_error((section + QLatin1Char('/') + key).toStdString()) {}
};

struct ScriptRowRecord {
  QString fullPath;
  QString startup;
  bool checked = true;
  bool locked = false;
  bool system = false;
  // By line; kept as BreakpointCount and Breakpoint1.. keys (line, hit count,
  // condition), which a reader that does not know them passes over.
  std::map<int, script::Breakpoint> breakpoints;
};

// Help or macro texts of Vars slots. The older help layout keeps one text per
// slot without a clearing first.
struct VarsTextRecords {
  bool olderLayout = false;
  QList<QPair<qint16, QString>> entries;  // slot, text
};

// Reads the sections and keys of a project file, section by section, in the
// order the loader needs them. Every reader throws ProjectFileError for a
// value that a project file must hold and does not (a missing key without a
// default, an unreadable Boolean or date, a 16-bit overflow).
class ProjectFileReader {
 public:
  explicit ProjectFileReader(const QString& path);
  ~ProjectFileReader();

  const QStringList& sections() const { return sections_; }
  // Names of the form PREFIX(*), in file order ("Macro" -> "Macro(3)", ...).
  QStringList recordSections(const QString& prefix) const;

  QString appVersion() const;
  // Properties without the object definitions.
  ProjectProperties readProperties() const;
  int createUserObjectState() const;
  int objectCount() const;
  Ref<clsObject> readObject(int k) const;
  // VarsHelp (olderLayoutAllowed) or VarsMacro; slotCount bounds the older layout.
  VarsTextRecords readVarsTexts(const QString& section, bool olderLayoutAllowed, int slotCount) const;
  clsMacroSetting readMacro(const QString& section) const;
  clsTaskSetting readTask(const QString& section) const;
  ScriptRowRecord readScriptRow(const QString& section) const;
  // The panel layout file, or empty text for none.
  QString panelFile() const;
  QString eventScriptName() const;
  Ref<clsEventSetting> readEvent(const QString& section) const;
  // A key of a section that a feature above the project keeps.
  QString partValue(const QString& section, const QString& key, const QString& defaultValue = {}) const {
    return text(section, key, defaultValue);
  }

 private:
  QString text(const QString& section, const QString& key, const QString& defaultValue = {}) const;
  int number(const QString& section, const QString& key, int defaultValue) const;
  qint16 number16(const QString& section, const QString& key, int defaultValue) const;
  // Without a default the key must be present.
  bool boolean(const QString& section, const QString& key, const QString& defaultText = {}) const;
  double dateTime(const QString& section, const QString& key) const;
  QString absolutePath(const QString& section, const QString& key) const;

  QString path_;
  std::unique_ptr<clsProfile> profile_;
  QStringList sections_;
};

}  // namespace tarvix
