#pragma once

#include <QStringList>

#include "base/PromptService.h"

namespace tarvix::remote {

// The prompt service while a call from another program (the session bus or
// the web console) is answered: nobody sits at the screen for it, so no
// dialog may wait. Message boxes are recorded and answered with their
// cautious button (No, Cancel, Abort or OK), input boxes and file dialogs are
// cancelled. The service in force before comes back when the object ends.
class RemotePrompts final : public PromptService {
 public:
  RemotePrompts();
  ~RemotePrompts() override;
  RemotePrompts(const RemotePrompts&) = delete;
  RemotePrompts& operator=(const RemotePrompts&) = delete;

  int messageBox(const QString& prompt, int style, const QString& title) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  QString fileDialog(const FileDialogRequest& request) override;

  // The message-box texts of the call being answered (none outside a call).
  static QStringList recorded();

 private:
  PromptService* previous_;
  RemotePrompts* outer_;  // a call answered inside another one's event loop
  QStringList texts_;
};

// Error 5 with what the program told its (absent) user during this call, or
// the fallback when it told nothing.
[[noreturn]] void raiseFailure(const QString& fallback);

}  // namespace tarvix::remote
