#pragma once

#include <QString>

namespace tarvix {

// What the main window's commands may do now: "rows" when the list has a
// script row, "idle" while the scheduler is not running.
struct CommandStates {
  bool rows = false;
  bool idle = true;
  bool startupEditable = true;  // the current row is not the event script
};

// The current row as the tool bar shows it.
struct CurrentRowView {
  bool hasRow = false;
  QString startup;
  bool checked = false;
  bool locked = false;
  int rowCount = 0;
};

}  // namespace tarvix
