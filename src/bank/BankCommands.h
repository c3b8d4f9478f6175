#pragma once

#include <QSet>
#include <QString>

namespace tarvix {

enum class BankNodeKind { Root = 0, Category = 1, Program = 2 };

// What the window knows of its selected node for the command rules.
struct BankSelection {
  bool any = false;
  BankNodeKind kind = BankNodeKind::Root;
  bool locked = false;  // effective: a program is locked by its own flag or its category's
};

// Which tool-bar buttons (by key) and popup items (by index) are enabled for
// a selection, and how the "lock" button and the lock items show.
struct BankCommandStates {
  QSet<QString> buttons;
  QSet<int> popupItems;
  bool lockPressed = false;
};

// Popup items by index (4 and 9 are separators).
namespace BankPopup {
enum : int {
  CreateCategory = 0, RenameCategory = 1, DeleteCategory = 2, LockCategory = 3, AddProgram = 5,
  RenameProgram = 6, DeleteProgram = 7, LockProgram = 8, CutProgram = 10, CopyProgram = 11, PasteProgram = 12
};
}

// clipboardText: the system clipboard's plain text.
BankCommandStates BankCommandStatesFor(const BankSelection& selection, const QString& clipboardText);

// A program's tree key ("12\Bank\Motion\Move") holds exactly three "\".
bool IsProgramKey(const QString& text);

}  // namespace tarvix
