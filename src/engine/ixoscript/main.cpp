// ixoscript: runs script files without the main program.
//   ixoscript [--startup Proc] [--break FILE:LINE]... FILE...
// The files are the modules of one script, in order. The top-level code runs,
// then Proc when given. Ext.Print lines and message boxes go to standard
// output; a compile or runtime error goes to standard error as
// "FILE:LINE: error NUMBER: DESCRIPTION" and the exit code is 1. Scripts see
// "Vars", the engine's shared variables, on a store that lives as long as the
// process and keeps nothing on disk. Date and number texts follow the system
// locale (LC_ALL, LANG); a locale without a known form, like C, is en-US.
// A --break line reports "FILE:LINE: paused in PROC" on standard error each
// time the script reaches it, and the script goes on.
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>
#include <thread>

#include "base/Clock.h"
#include "base/PromptService.h"
#include "base/TextFile.h"
#include "dispatch/ClassRegistry.h"
#include "dispatch/MemoryBudget.h"
#include "dispatch/TextLocale.h"
#include "engine/language/Program.h"
#include "engine/language/Script.h"
#include "engine/language/scripting/ScriptingClasses.h"
#include "engine/store/VarsObject.h"
#include "engine/store/VarsStore.h"

namespace {

using tarvix::script::FiberState;
using tarvix::script::ScriptError;

void writeLine(FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, bytes.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

// Message boxes print their text and take the first button; input boxes
// read a line from standard input (end of input cancels).
class ConsolePrompts final : public tarvix::PromptService {
 public:
  int messageBox(const QString& prompt, int style, const QString&) override {
    writeLine(stdout, prompt);
    switch (tarvix::MsgBox::buttonsOf(style)) {
      case tarvix::MsgBox::OkCancel: return tarvix::MsgBox::Ok;
      case tarvix::MsgBox::AbortRetryIgnore: return tarvix::MsgBox::Abort;
      case tarvix::MsgBox::YesNoCancel:
      case tarvix::MsgBox::YesNo: return tarvix::MsgBox::Yes;
      case tarvix::MsgBox::RetryCancel: return tarvix::MsgBox::Retry;
      default: return tarvix::MsgBox::Ok;
    }
  }
  std::optional<QString> inputBox(const QString& prompt, const QString&, const QString&) override {
    writeLine(stdout, prompt);
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return QString::fromStdString(line);
  }
  QString fileDialog(const tarvix::FileDialogRequest&) override { return {}; }
};

void useSystemLocale() {
  const QString name = QLocale::system().name().replace(u'_', u'-');
  std::optional<tarvix::TextLocale> locale = tarvix::textLocaleNamed(name);
  if (!locale) locale = tarvix::textLocaleFor(1033);
  tarvix::setDefaultTextLocale(*locale);
}

int usage(FILE* stream, int code) {
  writeLine(stream, QStringLiteral("Usage: ixoscript [--startup PROC] [--break FILE:LINE]... FILE...\n"
                                   "       ixoscript --help | --version\n"
                                   "\n"
                                   "Runs the files as the modules of one script, in order: the top-level code,\n"
                                   "then PROC when given. Ext.Print and message boxes write to standard output;\n"
                                   "errors are reported as FILE:LINE: error NUMBER: DESCRIPTION.\n"
                                   "\n"
                                   "Options:\n"
                                   "  --startup PROC   runs the procedure PROC after the top-level code\n"
                                   "  --break FILE:LINE  reports each time the script reaches the line of the\n"
                                   "                   file (one of the FILEs) on standard error, and goes on\n"
                                   "  -h, --help       prints this help\n"
                                   "  --version        prints the version\n"
                                   "\n"
                                   "Arguments:\n"
                                   "  FILE...          the script files, the modules of the script in order\n"
                                   "\n"
                                   "Exit codes: 0 done, 1 a compile or runtime error or an unreadable file,\n"
                                   "2 wrong usage.\n"
                                   "\n"
                                   "TARVIX_SCRIPT_MEMORY_MB sets the script's memory budget in MiB (default 1024)."));
  return code;
}

void reportError(const QStringList& files, const ScriptError& error) {
  const QString file = error.module >= 0 && error.module < files.size() ? files[error.module] : files.value(0);
  writeLine(stderr, QStringLiteral("%1:%2: error %3: %4").arg(file).arg(error.line).arg(error.number).arg(error.description));
}

// FILE:LINE of --break: the module index of FILE among the files and the line.
std::optional<std::pair<int, int>> breakpointOf(const QString& text, const QStringList& files) {
  const int colon = text.lastIndexOf(QLatin1Char(':'));
  bool ok = false;
  const int line = text.mid(colon + 1).toInt(&ok);
  const int module = files.indexOf(text.left(colon));
  if (colon <= 0 || !ok || line < 1 || module < 0) return std::nullopt;
  return std::make_pair(module, line);
}

void reportPause(const QStringList& files, tarvix::script::Execution& fiber) {
  const tarvix::script::Execution::FrameView top = fiber.frame(fiber.frameCount() - 1);
  const QString procedure = top.proc->name.isEmpty() ? QStringLiteral("(top level)") : top.proc->name;
  writeLine(stderr, QStringLiteral("%1:%2: paused in %3").arg(files.value(top.module), QString::number(top.line), procedure));
}

}  // namespace

int main(int argc, char** argv) {
  QStringList files;
  QString startup;
  QStringList breaks;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) return usage(stdout, 0);
    if (arg == QLatin1String("--version")) {
      writeLine(stdout, QStringLiteral("ixoscript " TARVIX_VERSION));
      return 0;
    }
    if (arg == QLatin1String("--startup")) {
      if (++i >= argc) return usage(stderr, 2);
      startup = QString::fromLocal8Bit(argv[i]);
    } else if (arg == QLatin1String("--break")) {
      if (++i >= argc) return usage(stderr, 2);
      breaks << QString::fromLocal8Bit(argv[i]);
    } else if (arg.startsWith(QLatin1String("--"))) {
      return usage(stderr, 2);
    } else {
      files << arg;
    }
  }
  if (files.isEmpty()) return usage(stderr, 2);

  tarvix::setMemoryBudgetFromEnvironment();
  useSystemLocale();
  ConsolePrompts prompts;
  tarvix::setPrompts(&prompts);
  tarvix::scripting::registerScriptingClasses(tarvix::ClassRegistry::global());

  tarvix::script::Script script;
  tarvix::Ref<tarvix::engine::VarsObject> vars(
      new tarvix::engine::VarsObject(std::make_shared<tarvix::engine::VarsStore>()));
  script.addObject(QStringLiteral("Vars"), vars.get());
  for (const QString& file : files) {
    std::optional<QString> text = tarvix::readTextFile(file);
    if (!text) {
      writeLine(stderr, QStringLiteral("%1: cannot read the file").arg(file));
      return 1;
    }
    script.addModule(QFileInfo(file).fileName(), *text);
  }
  script.setOutput([](const QString& line) { writeLine(stdout, line); });
  for (const QString& text : std::as_const(breaks)) {
    const auto point = breakpointOf(text, files);
    if (!point) {
      writeLine(stderr, QStringLiteral("%1: not FILE:LINE of one of the files").arg(text));
      return 2;
    }
    script.setBreakpoint(point->first, point->second);
  }
  if (!script.compile()) {
    reportError(files, script.compileError());
    return 1;
  }
  tarvix::script::Execution& fiber = script.fiber();
  if (!fiber.start(startup)) {
    reportError(files, fiber.error());
    return 1;
  }
  for (;;) {
    const FiberState state = fiber.runSlice({0, -1});
    if (state == FiberState::Delayed) {
      const long long wait = fiber.wakeAtMs() - tarvix::clock().monotonicMs();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      continue;
    }
    if (state == FiberState::Running) continue;
    if (state == FiberState::Paused) {
      reportPause(files, fiber);
      fiber.resume();
      continue;
    }
    if (state == FiberState::Error) {
      reportError(files, fiber.error());
      return 1;
    }
    return 0;
  }
}
