#pragma once

#include <QStringList>

#include "base/PromptService.h"

namespace tarvix::bus {

// The prompt service while a bus call is answered: nobody sits at the
// screen for it, so no dialog may wait. Message boxes are recorded and
// answered with their cautious button (No, Cancel, Abort or OK), input
// boxes and file dialogs are cancelled. The service in force before comes
// back when the object ends.
class BusPrompts final : public PromptService {
 public:
  BusPrompts();
  ~BusPrompts() override;
  BusPrompts(const BusPrompts&) = delete;
  BusPrompts& operator=(const BusPrompts&) = delete;

  int messageBox(const QString& prompt, int style, const QString& title) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
  QString fileDialog(const FileDialogRequest& request) override;

  // The message-box texts of the call being answered (none outside a call).
  static QStringList recorded();

 private:
  PromptService* previous_;
  BusPrompts* outer_;  // a call answered inside another one's event loop
  QStringList texts_;
};

}  // namespace tarvix::bus
