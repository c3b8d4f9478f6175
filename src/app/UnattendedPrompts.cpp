/*
 * Wraps a PromptService. Each call asks the check first, then either passes through to the
 * attended service or answers at once and reports a one-line text. reportLine builds that text
 * from the local time, the running script's file name and the prompt, with its line breaks turned
 * into blanks.
 */
#include "app/UnattendedPrompts.h"

#include "base/Clock.h"
#include "engine/instance/IxoScript.h"
#include "lang/modLocale.h"
#include "platform/PathParts.h"

namespace tarvix {

namespace {

constexpr int kAnsweredText = 24101;
constexpr int kInputCancelledText = 24102;
constexpr int kFileDialogCancelledText = 24103;

int answerText(int answer) {
  switch (answer) {
    case MsgBox::Cancel: return 24105;
    case MsgBox::Abort: return 24106;
    case MsgBox::No: return 24107;
    default: return 24104;
  }
}

// A report is one line, whatever the prompt's layout.
QString oneLine(QString text) {
  // The two-character break is replaced first, so it becomes one blank rather than two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(u'\n', u' ');
  text.replace(u'\r', u' ');
  return text;
}

}  // namespace

UnattendedPrompts::UnattendedPrompts(PromptService& attended, Check unattended, Report report)
    : attended_(attended), unattended_(std::move(unattended)), report_(std::move(report)) {}

QString UnattendedPrompts::reportLine(const QString& what) {
  QString line = clock().now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u' ';
  if (const engine::IxoScript* script = engine::IxoScript::running()) {
    const QString name = script->fileName().isEmpty() ? QString() : FileNamePart(script->fileName());
    if (!name.isEmpty()) line += name + QStringLiteral(": ");
  }
  return line + oneLine(what);
}

int UnattendedPrompts::messageBox(const QString& prompt, int style, const QString& title) {
  if (!unattended_()) return attended_.messageBox(prompt, style, title);
  // answerText names Cancel, Abort and No with texts of their own, and any other answer with text
  // 24104.
  const int answer = MsgBox::cautiousAnswer(style);
  report_(reportLine(LFormat(kAnsweredText, prompt, LStr(answerText(answer)))), style);
  return answer;
}

std::optional<QString> UnattendedPrompts::inputBox(const QString& prompt, const QString& title,
                                                   const QString& defaultText) {
  if (!unattended_()) return attended_.inputBox(prompt, title, defaultText);
  // Returns no text, as for a cancelled input, and reports with style 0 because an input box has
  // no message-box style.
  report_(reportLine(LFormat(kInputCancelledText, prompt)), 0);
  return std::nullopt;
}

QString UnattendedPrompts::fileDialog(const FileDialogRequest& request) {
  if (!unattended_()) return attended_.fileDialog(request);
  report_(reportLine(LFormat(kFileDialogCancelledText, request.title)), 0);
  return {};
}

}  // namespace tarvix
