/*
 * Keeps the log's lines in a list that backs a one-column Qt list model, appending through
 * row-insert notifications so attached views update, and capping the list at kMaxLines. Every
 * write is also announced with lineWritten, even when the full log drops the line. The log can be
 * written out as CR LF text, either to a given path or through a save dialog. It can also be
 * cleared after a Yes/No prompt, using a model reset.
 */
#include "project/MessageLog.h"

#include "base/PromptService.h"
#include "base/TextFile.h"
#include "platform/FileDialog.h"

namespace tarvix {

MessageLog::MessageLog(QObject* parent) : QAbstractListModel(parent) {}

int MessageLog::rowCount(const QModelIndex& parent) const {
  // A list model has rows only under the invisible root, so any valid parent has none.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant MessageLog::data(const QModelIndex& index, int role) const {
  // Rows past the end give an empty QVariant, as do roles other than display and tool-tip; both of
  // those roles show the line's own text.
  if (!index.isValid() || index.row() >= lines_.size()) return {};
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  return lines_.at(index.row());
}

void MessageLog::WriteMessage(const QString& strMsg, const QVariant& vntMsgOpt) {
  const QVariantList option = vntMsgOpt.toList();
  // A list with fewer than two entries shows no box and logs with style 0; for example, {"Disk
  // full", 48} logs the line with style 48 and then shows the box.
  const bool box = option.size() >= 2;
  WriteLine(strMsg, box ? option.at(1).toInt() : 0);
  // The box comes after the line is written, so views and lineWritten listeners see the line
  // before the prompt returns.
  if (box) prompts().messageBox(option.at(0).toString(), option.at(1).toInt(), applicationTitle());
}

void MessageLog::WriteLine(const QString& line, int style) {
  // Once kMaxLines (200) lines are held, the line is not stored, but the signal below is still
  // emitted.
  if (lines_.size() < kMaxLines) {
    const int row = static_cast<int>(lines_.size());
    beginInsertRows(QModelIndex(), row, row);
    lines_.append(line);
    endInsertRows();
  }
  emit lineWritten(line, style);
}

bool MessageLog::exportTo(const QString& path) const {
  QString text;
  // Every line, the last one included, is followed by CR LF; an empty log writes empty text.
  for (const QString& line : lines_) text += line + QStringLiteral("\r\n");
  return writeTextFileAtomic(path, text);
}

bool MessageLog::exportWithDialog(const QString& filter) const {
  const QString path = ShowFileDialog(FileDialogMode::Save, filter, QString(),
                                      FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly);
  // An empty path means the dialog was cancelled, and exportTo is then not called.
  return !path.isEmpty() && exportTo(path);
}

QString MessageLog::clearQuestion() {
  // "Are you sure you want to clear the log?"
  return QStringLiteral("\u30ED\u30B0\u3092\u30AF\u30EA\u30A2\u3057\u3066\u3082\u3088\u308D\u3057\u3044\u3067\u3059\u304B?");
}

bool MessageLog::clearWithQuestion() {
  if (prompts().messageBox(clearQuestion(), int(MsgBox::YesNo) | MsgBox::Question, applicationTitle()) != MsgBox::Yes) {
    return false;
  }
  beginResetModel();
  lines_.clear();
  endResetModel();
  return true;
}

}  // namespace tarvix
