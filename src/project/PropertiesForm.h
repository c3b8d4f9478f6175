#pragma once

#include <QString>

namespace tarvix {

class Project;
class UserObjectEditor;

// The values of the project-properties dialog's controls, with the checks a
// box makes when the focus leaves it and the rules by which OK stores them.
// Two groups: the immediate one acts at once; the (*) one when the project
// is next opened.
struct PropertiesForm {
  bool shutdown = false;
  QString varsId;
  QString shutdownDelay;
  bool taskDelay = true;
  QString taskDelaySeconds;
  bool saveHelp = false;
  bool createObjects = false;
  bool preload = false;
  QString modelFile;
  bool priority = false;
  int priorityIndex = 2;
  bool changeSize = false;
  QString rows;
  QString columns;

  static PropertiesForm of(const Project& project);

  // Numeric text whose value, rounded, fits 32 bits.
  static bool isWholeNumberText(const QString& text);
  // Numeric, at least 0 and below 60.
  static bool isTaskDelayText(const QString& text);
  // Numeric, and rounded to a whole number within 1 .. maximum.
  static bool isSizeText(const QString& text, int maximum);
  static constexpr int kMaxRows = 1000;
  static constexpr int kMaxColumns = 100;

  struct Outcome {
    bool changed = false;         // the project was marked changed
    bool reopenNeeded = false;    // the (*) group changed: text 9013
    bool objectListKept = false;  // the edited object list could not be built
  };
  // Stores what differs from the project, as OK does. The texts passed
  // their checks.
  Outcome apply(Project& project, const UserObjectEditor& objects) const;
};

}  // namespace tarvix
