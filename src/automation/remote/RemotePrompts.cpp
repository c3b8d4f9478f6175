/*
 * Swaps in a prompt service that records message texts and answers without waiting, nesting
 * through a file-wide pointer to the innermost instance.
 */
#include "automation/remote/RemotePrompts.h"

#include "dispatch/AutomationError.h"

namespace tarvix::remote {

namespace {
RemotePrompts* active = nullptr;
}

// Construction and destruction must pair like a stack: each instance restores the service and the
// innermost pointer it saw on entry.
RemotePrompts::RemotePrompts() : previous_(&prompts()), outer_(active) {
  setPrompts(this);
  active = this;
}

RemotePrompts::~RemotePrompts() {
  active = outer_;
  setPrompts(previous_);
}

int RemotePrompts::messageBox(const QString& prompt, int style, const QString&) {
  texts_.append(prompt);
  return MsgBox::cautiousAnswer(style);
}

std::optional<QString> RemotePrompts::inputBox(const QString&, const QString&, const QString&) { return std::nullopt; }

QString RemotePrompts::fileDialog(const FileDialogRequest&) { return {}; }

// Only the innermost call's texts count.
QStringList RemotePrompts::recorded() { return active ? active->texts_ : QStringList(); }

void raiseFailure(const QString& fallback) {
  const QStringList shown = RemotePrompts::recorded();
  raiseError(ErrorNumber::InvalidProcedureCall, shown.isEmpty() ? fallback : shown.join(QLatin1Char('\n')));
}

}  // namespace tarvix::remote
