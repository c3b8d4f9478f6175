#pragma once

#include "base/PromptService.h"

namespace tarvix {

// The prompt service of the running program: Qt's message boxes, input
// dialog and file dialogs, owned by the active window.
class QtPrompts final : public PromptService {
 public:
  int messageBox(const QString& prompt, int style, const QString& title) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  QString fileDialog(const FileDialogRequest& request) override;
};

}  // namespace tarvix
