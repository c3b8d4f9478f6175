/*
 * Puts in place a prompt service that never waits for a user, for the life of the object.
 * Instances stack: each one remembers the service and the BusPrompts it replaced and restores both
 * when destroyed, so nested instances must end in the reverse order of their creation.
 */
#include "automation/bus/BusPrompts.h"

namespace tarvix::bus {

namespace {
BusPrompts* active = nullptr;
}

BusPrompts::BusPrompts() : previous_(&prompts()), outer_(active) {
  setPrompts(this);
  active = this;
}

BusPrompts::~BusPrompts() {
  active = outer_;
  setPrompts(previous_);
}

int BusPrompts::messageBox(const QString& prompt, int style, const QString&) {
  texts_.append(prompt);
  return MsgBox::cautiousAnswer(style);
}

std::optional<QString> BusPrompts::inputBox(const QString&, const QString&, const QString&) { return std::nullopt; }

QString BusPrompts::fileDialog(const FileDialogRequest&) { return {}; }

QStringList BusPrompts::recorded() { return active ? active->texts_ : QStringList(); }

}  // namespace tarvix::bus
