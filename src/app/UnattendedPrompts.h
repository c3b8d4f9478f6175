#pragma once

#include <functional>

#include "base/PromptService.h"

namespace tarvix {

// The prompt service of a program that may run without anybody at the
// screen. At each prompt it asks whether the program is unattended right
// now; if it is, the prompt is not shown but answered at once with its
// cautious answer (a message box's No, Cancel, Abort or OK; input boxes and
// file dialogs cancelled), and a line with the time, the script the prompt
// came from (when a script asked) and the text is reported. Otherwise the
// attended service shows it.
class UnattendedPrompts final : public PromptService {
 public:
  using Check = std::function<bool()>;
  // The reported line and the prompt's style (message boxes; 0 otherwise).
  using Report = std::function<void(const QString& line, int style)>;

  UnattendedPrompts(PromptService& attended, Check unattended, Report report);

  int messageBox(const QString& prompt, int style, const QString& title) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  QString fileDialog(const FileDialogRequest& request) override;

  // "yyyy-MM-dd hh:mm:ss script.vbs: what" (no script part outside scripts).
  static QString reportLine(const QString& what);

 private:
  PromptService& attended_;
  Check unattended_;
  Report report_;
};

}  // namespace tarvix
