/*
 * Shows the program's prompts as Qt dialogs parented to the active window. messageBox splits the
 * style into a button group, an icon and a default-button field, builds a QMessageBox from them,
 * and maps the clicked Qt button back to a MsgBox answer. inputBox tells a cancel apart from an
 * accepted empty text. fileDialog uses Qt's static open dialog, or a save dialog configured from
 * the request.
 */
#include "platform/windows/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace tarvix {

namespace {

// Pairs a Qt button with the MsgBox answer it returns; the vector order is the display order and
// the index the default-button field selects.
struct Button {
  QMessageBox::StandardButton standard;
  int answer;
};

std::vector<Button> buttonsOf(int style) {
  using B = QMessageBox;
  switch (MsgBox::buttonsOf(style)) {
    case MsgBox::OkCancel: return {{B::Ok, MsgBox::Ok}, {B::Cancel, MsgBox::Cancel}};
    case MsgBox::AbortRetryIgnore:
      return {{B::Abort, MsgBox::Abort}, {B::Retry, MsgBox::Retry}, {B::Ignore, MsgBox::Ignore}};
    case MsgBox::YesNoCancel: return {{B::Yes, MsgBox::Yes}, {B::No, MsgBox::No}, {B::Cancel, MsgBox::Cancel}};
    case MsgBox::YesNo: return {{B::Yes, MsgBox::Yes}, {B::No, MsgBox::No}};
    case MsgBox::RetryCancel: return {{B::Retry, MsgBox::Retry}, {B::Cancel, MsgBox::Cancel}};
    // Any other button group shows a lone OK.
    default: return {{B::Ok, MsgBox::Ok}};
  }
}

QMessageBox::Icon iconOf(int style) {
  switch (MsgBox::iconOf(style)) {
    case MsgBox::Critical: return QMessageBox::Critical;
    case MsgBox::Question: return QMessageBox::Question;
    case MsgBox::Exclamation: return QMessageBox::Warning;
    case MsgBox::Information: return QMessageBox::Information;
    // Any other icon value shows no icon.
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int QtPrompts::messageBox(const QString& prompt, int style, const QString& title) {
  QMessageBox box(iconOf(style), title, prompt, QMessageBox::NoButton, QApplication::activeWindow());
  const std::vector<Button> buttons = buttonsOf(style);
  for (const Button& button : buttons) box.addButton(button.standard);
  // The style bits under 0xF00 are divided by DefaultButton2, so bits equal to DefaultButton2 give
  // index 1, the second button; an index past the last button leaves Qt's own default.
  const std::size_t defaultIndex = static_cast<std::size_t>((style & 0xF00) / MsgBox::DefaultButton2);
  if (defaultIndex < buttons.size()) box.setDefaultButton(buttons[defaultIndex].standard);
  box.exec();
  const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
  // A chosen button is looked up in the same list; with no match the fall-back gives, for example,
  // No for YesNo and Ignore for AbortRetryIgnore.
  for (const Button& button : buttons) {
    if (button.standard == chosen) return button.answer;
  }
  // Closed with the window's close box: the cancelling button when there is one.
  return buttons.size() > 1 ? buttons.back().answer : MsgBox::Ok;
}

std::optional<QString> QtPrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
  // A cancel gives nullopt, while an accepted empty field gives an empty string.
  if (!ok) return std::nullopt;
  return text;
}

QString QtPrompts::fileDialog(const FileDialogRequest& request) {
  QWidget* owner = QApplication::activeWindow();
  if (request.mode == FileDialogRequest::Mode::Open)
    return QFileDialog::getOpenFileName(owner, request.title, request.initialFolder, request.filter);
  // The dialog adds the suffix itself, so that it asks before overwriting
  // the file the name will really have.
  QFileDialog dialog(owner, request.title, request.initialFolder, request.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile lets the user type a name that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog asks before overwriting only when the request wants that.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  dialog.setDefaultSuffix(request.defaultSuffix);
  // A rejected save dialog gives an empty path, the same result as a cancelled open dialog.
  if (dialog.exec() != QDialog::Accepted) return {};
  // value(0) gives an empty string when no file was selected.
  return dialog.selectedFiles().value(0);
}

}  // namespace tarvix
