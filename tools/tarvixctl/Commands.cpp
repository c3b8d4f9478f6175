/*
 * Implements each tarvixctl command on top of BusClient. run() picks a handler from the first
 * word; every handler except service runs only after the bus connection is confirmed. Those
 * handlers check their words, make one or more calls on objects below the root path and print
 * through out_, either as text or as JSON. Failures go through failed(), which prints the
 * BusClient error and returns the exit code it carries, or through usageError(), which returns
 * Usage. The script commands share rows() and targets(), which read the script list and filter it.
 * The watch and follow commands subscribe to bus signals and then stay in the Qt event loop until
 * the program leaves the bus.
 */
#include "Commands.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>

#include "ServiceUnit.h"
#include "automation/bus/BusNames.h"

namespace tarvixctl {

namespace {

// Object paths below the root and interface class names. Several objects use the same word for
// both, for example Project serves as both path and class.
const QString kManager = QStringLiteral("Mgr");
const QString kVars = QStringLiteral("Vars");
const QString kLog = QStringLiteral("Log");
const QString kProject = QStringLiteral("Project");
const QString kSheet = QStringLiteral("Csv");
const QString kScript = QStringLiteral("IxoScript");
const QString kWeb = QStringLiteral("Web");
const QString kMqtt = QStringLiteral("Mqtt");
// The automation error of a slot number outside the store.
constexpr int kSubscriptOutOfRange = 9;

// Run commands: the member and mode each one sends to its target scripts.
struct RunMode {
  const char* command;
  const char* member;
  int mode;
};
// Each command word maps to a member and a mode, and the mode is sent as the only argument. cycle
// sends StartScript(2) and pause sends StopScript(2). run() and runCommand() both search this
// table, so a new row is enough to add a run command.
constexpr RunMode kRunModes[] = {{"start", "StartScript", 1},
                                 {"cycle", "StartScript", 2},
                                 {"step", "StartScript", 3},
                                 {"stop", "StopScript", 1},
                                 {"pause", "StopScript", 2}};

// Inverse of BusClient::fullPath: it drops the root and the slash after it. The root followed by
// "/Mgr/Scripts/3" yields "Mgr/Scripts/3".
QString pathBelowRoot(const QString& fullPath) { return fullPath.mid(tarvix::bus::kRootPath.size() + 1); }

QString fileNamePart(const QString& path) {
  // Cuts after whichever separator comes last, slash or backslash. With neither present both
  // searches give -1 and the whole text is kept; "dir\\sub/run.ixs" gives "run.ixs".
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  return path.mid(cut + 1);
}

QJsonObject rowJson(int number, const QString& file, const QString& startup, int state) {
  return {{QStringLiteral("number"), number}, {QStringLiteral("file"), file}, {QStringLiteral("startup"), startup},
          {QStringLiteral("state"), state}, {QStringLiteral("stateName"), stateName(state)}};
}

}  // namespace

// -1 reads as error, 1 as running and 2 as paused. 0 and any other code read as idle.
QString stateName(int state) {
  switch (state) {
    case -1: return QStringLiteral("error");
    case 1: return QStringLiteral("running");
    case 2: return QStringLiteral("paused");
    default: return QStringLiteral("idle");
  }
}

// Empty or non-integer text gives nullopt. Negative numbers such as "-3" are accepted, so range
// checks are left to the called object.
std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

Commands::Commands(bool json) : out_(json) {}

QString Commands::usage() {
  return QStringLiteral(
      "Usage: tarvixctl [--json] COMMAND [ARGUMENTS]\n"
      "       tarvixctl --help | --version\n"
      "\n"
      "Talks to the running Tarvix over the session bus.\n"
      "\n"
      "Commands:\n"
      "  status                         the script list: number, file, start-up procedure, state, marks\n"
      "  start|stop|pause|step|cycle TARGET\n"
      "                                 run commands; TARGET is a list number, a file name or all\n"
      "  show|hide [TARGET]             the main window, or the windows of the target scripts\n"
      "  break TARGET LINE [CONDITION]  sets a breakpoint on a line of the script (CONDITION: an expression)\n"
      "  unbreak TARGET LINE            clears it\n"
      "  stack TARGET                   the call stack of the paused script, innermost first\n"
      "  variables TARGET [FRAME]       the variables of a frame of that stack (0: the innermost)\n"
      "  open FILE [--discard]          opens a project (--discard: drop unsaved changes)\n"
      "  save [FILE]                    saves the project (under FILE, which Tarvix then works on)\n"
      "  scheduler [on|off]             shows or switches the scheduler\n"
      "  vars get N                     slot N in the type-and-text form (\"3,42\", \"8,text\")\n"
      "  vars set N VALUE               writes slot N; VALUE is TYPE,TEXT (\"3,42\", \"8,text\")\n"
      "  vars watch N...                prints every change of the slots until stopped\n"
      "  csv get ROW COL [ROW2 COL2]    data-sheet cells (rows by line, fields by tab)\n"
      "  csv put ROW COL [ROW2 COL2] TEXT\n"
      "                                 writes data-sheet cells\n"
      "  log [-f]                       the message log (-f: then follow new lines)\n"
      "  web                            whether the web console runs, and the address to open\n"
      "  mqtt                           the MQTT bridge: its state, settings and mappings\n"
      "  mqtt set NAME VALUE            a bridge setting: enabled, host, port, clientid, user, tls, cafile,\n"
      "                                 certfile, keyfile, keepalive, protocol (automatic, 3.1.1, 5), statustopic\n"
      "  mqtt password                  reads the broker password from standard input\n"
      "  mqtt map add FIRST LAST TOPIC [DIRECTION [QOS [RETAIN [PAYLOAD]]]]\n"
      "                                 maps slots to topics ({n}: the slot); DIRECTION out, in or both,\n"
      "                                 QOS 0 or 1, RETAIN True or False, PAYLOAD text, json or bare\n"
      "  mqtt map remove N              removes mapping N\n"
      "  service install PROJECT.ixp [--no-enable]\n"
      "                                 a systemd user unit running Tarvix offscreen with the project\n"
      "  service uninstall [--no-enable]\n"
      "\n"
      "Options:\n"
      "  --json                         results and failures as JSON, one document per line\n"
      "  -h, --help                     prints this help\n"
      "  --version                      prints the version\n"
      "\n"
      "Exit codes: 0 done, 1 the command failed (also when Tarvix is too busy to answer), 2 wrong usage,\n"
      "3 Tarvix not running, 4 no such script or object.\n"
      "TARVIXCTL_TIMEOUT: seconds to wait for each answer (30).\n");
}

// Adds the help hint, and the returned Usage (2) becomes the process exit code through the caller.
int Commands::usageError(const QString& message) {
  out_.error(message + QStringLiteral("\nTry: tarvixctl --help"));
  return Usage;
}

// Reports whatever bus_ last stored as its error, so it is meant to follow a failed call. The
// returned value is the exit code kept in that error.
int Commands::failed() {
  out_.error(bus_.error().message, bus_.error().number);
  return bus_.error().exit;
}

bool Commands::connected() {
  if (bus_.ok()) return true;
  failed();
  return false;
}

bool Commands::call(const QString& path, const QString& className, const QString& member, const QVariantList& arguments,
                    QVariant* result) {
  return bus_.call(path, className, member, arguments, result);
}

int Commands::run(const QStringList& words) {
  if (words.isEmpty()) return usageError(QStringLiteral("no command given"));
  const QString command = words.first();
  const QStringList rest = words.mid(1);
  // service is dispatched before the connection check because it only writes a unit file and runs
  // systemctl.
  if (command == QLatin1String("service")) return service(rest);
  // connected() has already printed the error, so only its exit code is returned here.
  if (!connected()) return bus_.error().exit;
  // status and web accept no further words. With extra words they fall through to the
  // unknown-command error at the end.
  if (command == QLatin1String("status") && rest.isEmpty()) return status();
  for (const RunMode& mode : kRunModes)
    if (command == QLatin1String(mode.command)) return runCommand(command, rest);
  if (command == QLatin1String("show") || command == QLatin1String("hide")) return windowCommand(command, rest);
  if (command == QLatin1String("break") || command == QLatin1String("unbreak") || command == QLatin1String("stack") ||
      command == QLatin1String("variables"))
    return debug(command, rest);
  if (command == QLatin1String("open")) return open(rest);
  if (command == QLatin1String("save")) return save(rest);
  if (command == QLatin1String("scheduler")) return scheduler(rest);
  if (command == QLatin1String("vars")) return vars(rest);
  if (command == QLatin1String("csv")) return csv(rest);
  if (command == QLatin1String("mqtt")) return mqtt(rest);
  if (command == QLatin1String("log")) return log(rest);
  if (command == QLatin1String("web") && rest.isEmpty()) return web();
  return usageError(QStringLiteral("unknown command: %1").arg(words.join(QLatin1Char(' '))));
}

// ---- scripts -----------------------------------------------------------

std::optional<QList<Commands::Row>> Commands::rows() {
  QVariant result;
  if (!call(kProject, kProject, QStringLiteral("Scripts"), {}, &result)) return std::nullopt;
  QList<Row> list;
  for (const QVariant& item : result.toList()) {
    const QVariantList cells = item.toList();
    // A list item with fewer than eight cells is skipped instead of failing the whole command.
    if (cells.size() < 8) continue;
    // The eight cells fill a Row in order; status reads them back as number, file, startup, state,
    // system, checked, locked and path.
    list.append({cells.at(0).toInt(), cells.at(1).toString(), cells.at(2).toString(), cells.at(3).toInt(),
                 cells.at(4).toBool(), cells.at(5).toBool(), cells.at(6).toBool(), cells.at(7).toString()});
  }
  return list;
}

int Commands::status() {
  const std::optional<QList<Row>> list = rows();
  if (!list) return failed();
  QList<QStringList> table;
  QJsonArray json;
  for (const Row& row : *list) {
    QString marks;
    // A script that is both system and locked shows "SL".
    if (row.system) marks += QLatin1Char('S');
    if (row.locked) marks += QLatin1Char('L');
    table.append({QString::number(row.number), row.file, row.startup, stateName(row.state), marks});
    QJsonObject object = rowJson(row.number, row.file, row.startup, row.state);
    object.insert(QStringLiteral("system"), row.system);
    object.insert(QStringLiteral("checked"), row.checked);
    object.insert(QStringLiteral("locked"), row.locked);
    object.insert(QStringLiteral("path"), row.path);
    json.append(object);
  }
  // JSON mode prints only the script array. The bridge line below appears only in text mode.
  if (out_.json()) {
    out_.result({}, json);
  } else {
    out_.table({QStringLiteral("NO."), QStringLiteral("FILE"), QStringLiteral("STARTUP"), QStringLiteral("STATE"),
                QStringLiteral("MARKS")},
               table);
    // The bridge's state, once it is in use.
    QVariant state, text;
    // The bridge status line is added only when State answers something other than "off". A
    // failure of either call is ignored, and status still returns Ok.
    if (call(kMqtt, kMqtt, QStringLiteral("State"), {}, &state) && state.toString() != QLatin1String("off") &&
        call(kMqtt, kMqtt, QStringLiteral("Status"), {}, &text))
      out_.result(text.toString(), {});
  }
  return Ok;
}

std::optional<QList<Commands::Row>> Commands::targets(const QString& target) {
  std::optional<QList<Row>> list = rows();
  // A failed list read passes nullopt through, and "all" returns every row unfiltered.
  if (!list || target == QLatin1String("all")) return list;
  QList<Row> chosen;
  const std::optional<int> number = wholeNumber(target);
  for (const Row& row : *list) {
    // Text that parses as a whole number matches list numbers only. Other text must equal the full
    // file text or its last path part, so "run.ixs" finds "scripts/run.ixs". Several rows can
    // match the same name.
    const bool matches = number ? row.number == *number : row.file == target || fileNamePart(row.file) == target;
    if (matches) chosen.append(row);
  }
  return chosen;
}

int Commands::forEachTarget(const QString& target, const QString& member, int mode) {
  const std::optional<QList<Row>> chosen = targets(target);
  if (!chosen) return failed();
  // An empty match is NoTarget (4), kept apart from a bus failure, which returns through failed()
  // above.
  if (chosen->isEmpty()) {
    out_.error(QStringLiteral("no script matches %1; see tarvixctl status").arg(target));
    return NoTarget;
  }
  int exit = Ok;
  QJsonArray json;
  for (const Row& row : *chosen) {
    // Mode 0, which show and hide pass, sends no argument; run commands send their mode as the
    // only argument.
    const QVariantList arguments = mode > 0 ? QVariantList{mode} : QVariantList();
    // A failing script does not stop the others. Its error is printed, the loop goes on, and the
    // exit code of the last failure is returned.
    if (!call(pathBelowRoot(row.path), kScript, member, arguments)) {
      exit = failed();
      continue;
    }
    QVariant state;
    // The state read afterwards is not checked. If it fails, state stays empty and toInt() gives
    // 0, which is printed as idle.
    call(pathBelowRoot(row.path), kScript, QStringLiteral("ScriptState"), {}, &state);
    if (!out_.json()) out_.result(QStringLiteral("%1 %2: %3").arg(row.number).arg(row.file, stateName(state.toInt())), {});
    json.append(rowJson(row.number, row.file, row.startup, state.toInt()));
  }
  // In JSON mode, every script that succeeded goes out in one array after the loop instead of one
  // line each.
  if (out_.json()) out_.result({}, json);
  return exit;
}

int Commands::runCommand(const QString& command, const QStringList& words) {
  // Exactly one TARGET is accepted, as in "start all" or "stop 3".
  if (words.size() != 1) return usageError(QStringLiteral("%1 needs one TARGET: a number, a file name or all").arg(command));
  for (const RunMode& mode : kRunModes)
    if (command == QLatin1String(mode.command)) return forEachTarget(words.first(), QLatin1String(mode.member), mode.mode);
  return Usage;
}

int Commands::windowCommand(const QString& command, const QStringList& words) {
  const QString member = command == QLatin1String("show") ? QStringLiteral("Show") : QStringLiteral("Hide");
  if (words.size() > 1) return usageError(QStringLiteral("%1 takes at most one TARGET").arg(command));
  // With a target, the scripts' windows get Show or Hide with no argument. Without one, the main
  // window on the manager object gets it.
  if (words.size() == 1) return forEachTarget(words.first(), member, 0);
  if (!call(kManager, QStringLiteral("clsTarvix"), member)) return failed();
  return Ok;
}

// ---- debugging ---------------------------------------------------------

int Commands::debug(const QString& command, const QStringList& words) {
  const bool lineCommand = command == QLatin1String("break") || command == QLatin1String("unbreak");
  // Word limits: break takes TARGET LINE [CONDITION] (2 or 3 words), unbreak takes TARGET LINE
  // (2), variables takes TARGET [FRAME] (1 or 2) and stack takes TARGET (1).
  const qsizetype most = command == QLatin1String("break") ? 3 : lineCommand || command == QLatin1String("variables") ? 2 : 1;
  const qsizetype least = lineCommand ? 2 : 1;
  if (words.size() < least || words.size() > most) return usageError(QStringLiteral("wrong arguments for %1").arg(command));
  // The second word is the line for break and unbreak or the frame for variables. Without it the
  // number is 0, the innermost frame.
  const std::optional<int> number = words.size() > 1 ? wholeNumber(words.at(1)) : std::optional<int>(0);
  if (!number) return usageError(QStringLiteral("not a whole number: %1").arg(words.at(1)));
  const std::optional<QList<Row>> chosen = targets(words.first());
  if (!chosen) return failed();
  // Exactly one script must match. No match and several matches, such as two scripts with the same
  // file name, both give NoTarget.
  if (chosen->size() != 1) {
    out_.error(QStringLiteral("%1 needs exactly one script; see tarvixctl status").arg(command));
    return NoTarget;
  }
  const QString path = pathBelowRoot(chosen->first().path);
  if (command == QLatin1String("break")) {
    // A missing CONDITION becomes an empty QString through value(2) and is still sent as the
    // second argument.
    if (!call(path, kScript, QStringLiteral("SetBreakpoint"), {*number, words.value(2)})) return failed();
    return Ok;
  }
  if (command == QLatin1String("unbreak")) {
    if (!call(path, kScript, QStringLiteral("ClearBreakpoint"), {*number})) return failed();
    return Ok;
  }
  const bool stack = command == QLatin1String("stack");
  QVariant result;
  // CallStack takes no argument, while Variables takes the frame number.
  if (!call(path, kScript, stack ? QStringLiteral("CallStack") : QStringLiteral("Variables"),
            stack ? QVariantList{} : QVariantList{*number}, &result))
    return failed();
  QList<QStringList> table;
  QJsonArray json;
  // Stack frames are numbered here from 0 in reply order, and each stack item gives a procedure
  // and a line. Variable items give name, type and value instead.
  int frame = 0;
  for (const QVariant& item : result.toList()) {
    const QVariantList cells = item.toList();
    QStringList row;
    QJsonObject object;
    if (stack) {
      row = {QString::number(frame), cells.value(0).toString(), cells.value(1).toString()};
      object = {{QStringLiteral("frame"), frame}, {QStringLiteral("procedure"), row.at(1)},
                {QStringLiteral("line"), cells.value(1).toInt()}};
      ++frame;
    } else {
      row = {cells.value(0).toString(), cells.value(1).toString(), cells.value(2).toString()};
      object = {{QStringLiteral("name"), row.at(0)}, {QStringLiteral("type"), row.at(1)}, {QStringLiteral("value"), row.at(2)}};
    }
    table.append(row);
    json.append(object);
  }
  if (out_.json())
    out_.result({}, json);
  else if (stack)
    out_.table({QStringLiteral("FRAME"), QStringLiteral("PROCEDURE"), QStringLiteral("LINE")}, table);
  else
    out_.table({QStringLiteral("NAME"), QStringLiteral("TYPE"), QStringLiteral("VALUE")}, table);
  return Ok;
}

// ---- project -----------------------------------------------------------

int Commands::open(const QStringList& words) {
  QStringList files = words;
  // --discard may stand anywhere among the words and is removed before the count, so "open
  // --discard a.ixp" and "open a.ixp --discard" mean the same.
  const bool discard = files.removeAll(QStringLiteral("--discard")) > 0;
  if (files.size() != 1) return usageError(QStringLiteral("open needs one FILE"));
  const QFileInfo file(files.first());
  // A missing file is a Usage error found here, before any bus call. The path is then sent
  // absolute, because a relative one only has meaning in this process's working directory.
  if (!file.isFile()) {
    out_.error(QStringLiteral("no such project file: %1").arg(files.first()));
    return Usage;
  }
  const QString path = file.absoluteFilePath();
  if (!call(kProject, kProject, QStringLiteral("Open"), {path, discard})) return failed();
  out_.result(path, QJsonObject{{QStringLiteral("opened"), path}});
  return Ok;
}

int Commands::save(const QStringList& words) {
  if (words.size() > 1) return usageError(QStringLiteral("save takes at most one FILE"));
  // Without FILE, Save gets no argument and its reply names the file it wrote. FILE need not exist
  // yet, so it is only made absolute.
  const QVariantList arguments = words.isEmpty() ? QVariantList() : QVariantList{QFileInfo(words.first()).absoluteFilePath()};
  QVariant saved;
  if (!call(kProject, kProject, QStringLiteral("Save"), arguments, &saved)) return failed();
  const QString file = saved.toString();
  // Saving under a name moves the running program over to that file: say
  // so, since its later saves go there.
  const QString text = words.isEmpty() ? file : QStringLiteral("saved %1; Tarvix now works on this file").arg(file);
  out_.result(text, QJsonObject{{QStringLiteral("saved"), file}});
  return Ok;
}

int Commands::scheduler(const QStringList& words) {
  // Only "on" or "off" is accepted; SetScheduler receives true for "on".
  if (words.size() > 1 || (words.size() == 1 && words.first() != QLatin1String("on") && words.first() != QLatin1String("off")))
    return usageError(QStringLiteral("scheduler takes on or off"));
  if (words.size() == 1 && !call(kProject, kProject, QStringLiteral("SetScheduler"), {words.first() == QLatin1String("on")}))
    return failed();
  // The state is read back after any switch, so the printed value is what the program reports
  // rather than what was asked for.
  QVariant running;
  if (!call(kProject, kProject, QStringLiteral("Scheduler"), {}, &running)) return failed();
  out_.result(running.toBool() ? QStringLiteral("on") : QStringLiteral("off"), QJsonObject{{QStringLiteral("scheduler"), running.toBool()}});
  return Ok;
}

int Commands::web() {
  QVariant on, address, error;
  // The three reads run in order; the first failure stops the chain and its error is printed.
  if (!call(kWeb, kWeb, QStringLiteral("On"), {}, &on) || !call(kWeb, kWeb, QStringLiteral("Address"), {}, &address) ||
      !call(kWeb, kWeb, QStringLiteral("Error"), {}, &error))
    return failed();
  QString text;
  // When on, the address follows. When off, the reported error is shown if there is one, and
  // otherwise a hint on how to turn it on.
  if (on.toBool())
    text = QStringLiteral("on\n") + address.toString();
  else if (!error.toString().isEmpty())
    text = QStringLiteral("off: ") + error.toString();
  else
    text = QStringLiteral("off (turn it on in Tool > Option, or start tarvix with --web-port PORT)");
  out_.result(text, QJsonObject{{QStringLiteral("on"), on.toBool()},
                                {QStringLiteral("address"), address.toString()},
                                {QStringLiteral("error"), error.toString()}});
  return Ok;
}

// ---- vars, data sheet, log ---------------------------------------------

int Commands::vars(const QStringList& words) {
  const QString sub = words.value(0);
  const QStringList rest = words.mid(1);
  // watch is handled first because it takes any number of slots; get needs exactly N and set needs
  // exactly N VALUE.
  if (sub == QLatin1String("watch")) return varsWatch(rest);
  const bool get = sub == QLatin1String("get") && rest.size() == 1;
  const bool set = sub == QLatin1String("set") && rest.size() == 2;
  if (!get && !set) return usageError(QStringLiteral("vars get N, vars set N VALUE or vars watch N..."));
  // rest holds at least one word here, since both get and set require one.
  const std::optional<int> slot = wholeNumber(rest.first());
  if (!slot) return usageError(notASlotNumber(rest.first()));
  if (get) {
    QVariant text;
    if (!call(kVars, kVars, QStringLiteral("Text"), {*slot}, &text)) return varsFailed(*slot);
    out_.result(text.toString(), QJsonObject{{QStringLiteral("slot"), *slot}, {QStringLiteral("text"), text.toString()}});
    return Ok;
  }
  if (!call(kVars, kVars, QStringLiteral("SetText"), {*slot, rest.at(1)})) return varsFailed(*slot, rest.at(1));
  return Ok;
}

QString Commands::notASlotNumber(const QString& word) {
  return QStringLiteral("\"%1\" is not a slot number: slots are numbered 1, 2, 3 ... (for example: vars get 7)").arg(word);
}

// Rewords two kinds of automation error. An out-of-range slot gets the valid range, asked for with
// Count and left out if that call also fails. Any other numbered error is explained as a bad
// VALUE, but only when value is non-null.
int Commands::varsFailed(int slot, const QString& value) {
  // Copied first, because a failing Count call below would overwrite the error held by bus_.
  const CallError error = bus_.error();
  if (error.number == kSubscriptOutOfRange) {
    QVariant count;
    const QString range = call(kVars, kVars, QStringLiteral("Count"), {}, &count)
                              ? QStringLiteral(": the slots are numbered 1 to %1").arg(count.toInt())
                              : QString();
    // For example: "there is no slot 500: the slots are numbered 1 to 256".
    out_.error(QStringLiteral("there is no slot %1%2").arg(slot).arg(range), error.number);
    return error.exit;
  }
  // Every other automation error of a write comes from converting VALUE.
  if (!value.isNull() && error.number != 0) {
    out_.error(QStringLiteral("VALUE takes the form TYPE,TEXT: the type code, a comma and the value's text, for "
                              "example 3,42 (Long), 5,72.5 (Double), 8,hello (text) or 11,True (Boolean); "
                              "\"%1\" does not convert: %2")
                   .arg(value, error.message),
               error.number);
    return error.exit;
  }
  // Errors without an automation number, or with a null value, are printed as they came.
  return failed();
}

int Commands::varsWatch(const QStringList& numbers) {
  QVariantList slotList;
  for (const QString& word : numbers) {
    const std::optional<int> slot = wholeNumber(word);
    if (!slot) return usageError(notASlotNumber(word));
    // watched_ filters incoming Changed signals, so "watch 3 7" prints changes of slots 3 and 7
    // only.
    watched_.insert(*slot);
    slotList.append(*slot);
  }
  if (slotList.isEmpty()) return usageError(QStringLiteral("vars watch needs at least one slot"));
  // The signal match is registered before Watch is called, so changes sent right after Watch are
  // not missed.
  bus_.connection().connect(tarvix::bus::kServiceName, tarvix::bus::kVarsPath, tarvix::bus::interfaceName(kVars),
                            QStringLiteral("Changed"), this, SLOT(onVarsChanged(QDBusMessage)));
  if (!call(kVars, kVars, QStringLiteral("Watch"), {slotList})) return failed();
  return follow();
}

void Commands::onVarsChanged(const QDBusMessage& message) {
  const QVariantList arguments = message.arguments();
  // Argument 0 is the slot and argument 2 its new text; argument 1 is not read here.
  const int slot = arguments.value(0).toInt();
  if (!watched_.contains(slot)) return;
  const QString text = arguments.value(2).toString();
  out_.result(QStringLiteral("%1\t%2").arg(slot).arg(text), QJsonObject{{QStringLiteral("slot"), slot}, {QStringLiteral("text"), text}});
}

int Commands::csv(const QStringList& words) {
  const QString sub = words.value(0);
  QStringList rest = words.mid(1);
  // For put, the last word is TEXT and is taken off before the numbers are parsed, so "put 1 2 x"
  // leaves the corners 1 and 2.
  const QString text = sub == QLatin1String("put") && !rest.isEmpty() ? rest.takeLast() : QString();
  QVariantList corners;
  for (const QString& word : rest) {
    const std::optional<int> number = wholeNumber(word);
    if (!number) return usageError(QStringLiteral("csv rows and columns are numbers, not %1").arg(word));
    corners.append(*number);
  }
  // Two numbers address one cell, and four address the range from ROW COL to ROW2 COL2.
  if ((sub != QLatin1String("get") && sub != QLatin1String("put")) || (corners.size() != 2 && corners.size() != 4))
    return usageError(QStringLiteral("csv get ROW COL [ROW2 COL2] or csv put ROW COL [ROW2 COL2] TEXT"));
  if (sub == QLatin1String("put")) {
    // The text is appended as the last argument after the corners.
    if (!call(kSheet, QStringLiteral("clsDataSheet"), QStringLiteral("SetTextMatrix"), corners + QVariantList{text})) return failed();
    return Ok;
  }
  QVariant cells;
  if (!call(kSheet, QStringLiteral("clsDataSheet"), QStringLiteral("TextMatrix"), corners, &cells)) return failed();
  QString shown = cells.toString();
  // Rows come back separated by CRLF. One trailing CRLF is dropped so the split gives no empty
  // last row: "a\tb\r\nc\td\r\n" becomes the rows [a, b] and [c, d].
  if (shown.endsWith(QLatin1String("\r\n"))) shown.chop(2);
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QJsonArray rowsJson;
  for (const QString& line : shown.split(QLatin1Char('\n'))) rowsJson.append(QJsonArray::fromStringList(line.split(QLatin1Char('\t'))));
  out_.result(shown, rowsJson);
  return Ok;
}

int Commands::log(const QStringList& words) {
  // Only the single word "-f" follows the log; any other word is a usage error.
  const bool followLines = words == QStringList{QStringLiteral("-f")};
  if (!words.isEmpty() && !followLines) return usageError(QStringLiteral("log takes only -f"));
  // The subscription is made before Lines is read, so lines written between the read and the start
  // of following are not lost.
  if (followLines)
    bus_.connection().connect(tarvix::bus::kServiceName, tarvix::bus::kLogPath, tarvix::bus::interfaceName(kLog),
                              QStringLiteral("LineWritten"), this, SLOT(onLogLine(QDBusMessage)));
  QVariant lines;
  if (!call(kLog, kLog, QStringLiteral("Lines"), {}, &lines)) return failed();
  // JSON without -f prints the whole log as one document. With -f, each line is its own result,
  // like the lines that arrive later.
  if (out_.json() && !followLines) {
    out_.result({}, Output::toJson(lines));
    return Ok;
  }
  for (const QVariant& line : lines.toList()) out_.result(line.toString(), line.toString());
  return followLines ? follow() : Ok;
}

void Commands::onLogLine(const QDBusMessage& message) {
  const QString line = message.arguments().value(0).toString();
  out_.result(line, line);
}

// Keeps the process in the event loop so the signal slots can print. It returns the code given to
// QCoreApplication::exit, which is NotRunning when onTarvixGone ends the loop.
int Commands::follow() {
  // The watcher has this as parent, so it lives as long as the Commands object.
  auto* watcher = new QDBusServiceWatcher(tarvix::bus::kServiceName, bus_.connection(),
                                          QDBusServiceWatcher::WatchForUnregistration, this);
  connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &Commands::onTarvixGone);
  return QCoreApplication::exec();
}

void Commands::onTarvixGone() {
  out_.error(QStringLiteral("Tarvix left the session bus"));
  QCoreApplication::exit(NotRunning);
}

// ---- service -----------------------------------------------------------

int Commands::service(const QStringList& words) {
  // The first word is install or uninstall. --no-enable may stand anywhere after it and turns off
  // the systemctl steps.
  QStringList rest = words.mid(1);
  const bool enable = rest.removeAll(QStringLiteral("--no-enable")) == 0;
  const QString sub = words.value(0);
  const QString unitPath = ServiceUnit::unitPath();
  QList<QStringList> commands;
  if (sub == QLatin1String("install") && rest.size() == 1) {
    const QFileInfo project(rest.first());
    if (!project.isFile()) {
      out_.error(QStringLiteral("no such project file: %1").arg(rest.first()));
      return Usage;
    }
    // The unit runs the tarvix executable found in this tool's own directory.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tarvix");
    if (!ServiceUnit::fitsUnitFile(project.absoluteFilePath()) || !ServiceUnit::fitsUnitFile(program)) {
      out_.error(QStringLiteral("a path with a line break or another control character cannot go into a unit file"));
      return Usage;
    }
    const QByteArray unitText = ServiceUnit::text(program, project.absoluteFilePath()).toUtf8();
    // The unit text is verified before anything is written, so a refused unit leaves any existing
    // unit file as it was.
    if (const QString refused = ServiceUnit::verify(unitText); !refused.isEmpty()) {
      out_.error(QStringLiteral("systemd refuses the unit, so it was not installed:\n%1").arg(refused));
      return Failed;
    }
    QDir().mkpath(QFileInfo(unitPath).absolutePath());
    // QSaveFile writes to a temporary file and replaces the unit only on commit(), so a failed
    // write leaves any earlier unit intact.
    QSaveFile file(unitPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(unitText) < 0 || !file.commit()) {
      out_.error(QStringLiteral("cannot write %1: %2").arg(unitPath, file.errorString()));
      return Failed;
    }
    commands = enableCommands();
  } else if (sub == QLatin1String("uninstall") && rest.isEmpty()) {
    commands = disableCommands();
  } else {
    return usageError(QStringLiteral("service install PROJECT.ixp [--no-enable] or service uninstall [--no-enable]"));
  }
  // With --no-enable the list is empty and no systemctl command runs. Otherwise the commands run
  // in order, and the first non-zero exit code ends the command with Failed.
  for (const QStringList& arguments : enable ? commands : QList<QStringList>()) {
    const int code = QProcess::execute(systemctlProgram(), arguments);
    if (code != 0) {
      out_.error(QStringLiteral("%1 %2 failed (exit code %3)").arg(systemctlProgram(), arguments.join(QLatin1Char(' '))).arg(code));
      return Failed;
    }
  }
  // Uninstall runs the disable commands before removing the file, and a missing file is not an
  // error. When enabling is on, it then runs the first of the enable commands again.
  if (sub == QLatin1String("uninstall")) {
    if (QFile::exists(unitPath) && !QFile::remove(unitPath)) {
      out_.error(QStringLiteral("cannot remove %1").arg(unitPath));
      return Failed;
    }
    if (enable && QProcess::execute(systemctlProgram(), enableCommands().first()) != 0) return Failed;
  }
  const QString done = sub == QLatin1String("install") ? QStringLiteral("installed") : QStringLiteral("removed");
  // The JSON key is "installed" or "removed", and it holds the unit path.
  out_.result(QStringLiteral("%1 %2").arg(done, unitPath), QJsonObject{{done, unitPath}});
  return Ok;
}

}  // namespace tarvixctl
