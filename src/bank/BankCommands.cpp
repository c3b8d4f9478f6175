/*
 * Works out which bank-window tool-bar buttons and popup items are enabled from the selected
 * node's kind, its effective lock and the clipboard text. The search buttons are always present,
 * and the root always offers a new category. Categories and programs add their editing commands
 * only when unlocked, and every node but the root gets the lock button.
 */
#include "bank/BankCommands.h"

namespace tarvix {

bool IsProgramKey(const QString& text) { return text.count(u'\\') == 3; }

BankCommandStates BankCommandStatesFor(const BankSelection& selection, const QString& clipboardText) {
  BankCommandStates states;
  states.buttons = {QStringLiteral("search"), QStringLiteral("searchforward"), QStringLiteral("searchback"),
                    QStringLiteral("serchstr")};
  if (!selection.any) return states;
  const bool locked = selection.locked;
  switch (selection.kind) {
    case BankNodeKind::Root:
      states.buttons << QStringLiteral("addcategory");
      states.popupItems << BankPopup::CreateCategory;
      break;
    case BankNodeKind::Category:
      if (!locked) {
        states.buttons << QStringLiteral("addprogram") << QStringLiteral("removecategory");
        states.popupItems << BankPopup::RenameCategory << BankPopup::DeleteCategory << BankPopup::AddProgram;
      }
      break;
    case BankNodeKind::Program:
      if (!locked) {
        states.buttons << QStringLiteral("update") << QStringLiteral("cut") << QStringLiteral("copy")
                       << QStringLiteral("prgcut") << QStringLiteral("prgcopy") << QStringLiteral("addprogram")
                       << QStringLiteral("removeprogram");
        // The paste button needs only non-empty clipboard text, while the PasteProgram popup item
        // below needs text shaped like a program key.
        if (!clipboardText.isEmpty()) states.buttons << QStringLiteral("paste");
        states.popupItems << BankPopup::AddProgram << BankPopup::RenameProgram << BankPopup::DeleteProgram
                          << BankPopup::CutProgram << BankPopup::CopyProgram;
      }
      // Adding to the project stays enabled even for a locked program.
      states.buttons << QStringLiteral("addproject");
      break;
  }
  if (selection.kind != BankNodeKind::Root) {
    states.buttons << QStringLiteral("lock");
    states.lockPressed = locked;
    if (!locked && IsProgramKey(clipboardText)) states.popupItems << BankPopup::PasteProgram;
  }
  return states;
}

}  // namespace tarvix
