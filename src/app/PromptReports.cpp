/*
 * Routes lines from unattended prompts and from the message log to the journal when standard error
 * is the manager's journal stream, and otherwise to standard error.
 */
#include "app/PromptReports.h"

#include <cstdio>

#include <QObject>

#include "app/ServiceManager.h"
#include "engine/instance/IxoScript.h"
#include "project/MessageLog.h"

namespace tarvix {

namespace {

void sendToJournal(const QString& line, int style) {
  const engine::IxoScript* script = engine::IxoScript::running();
  service::sendToJournal(line, service::priorityOf(style), script ? script->fileName() : QString());
}

}  // namespace

void ReportUnattendedPrompt(MessageLog* log, const QString& line, int style) {
  const bool journal = service::writesToJournal();
  // With a log, the journal copy comes from ForwardLogToJournal's connection, so sending it here
  // as well would write it twice.
  if (log)
    log->WriteLine(line, style);  // forwarded to the journal, see below
  else if (journal)
    sendToJournal(line, style);
  if (!journal) {
    std::fprintf(stderr, "tarvix: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
  }
}

void ForwardLogToJournal(MessageLog& log) {
  if (!service::writesToJournal()) return;
  QObject::connect(&log, &MessageLog::lineWritten, &log, &sendToJournal);
}

}  // namespace tarvix
