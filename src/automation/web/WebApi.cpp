/*
 * Answers the console's REST requests. answer sends GET to read, which returns JSON snapshots of
 * scripts, log, vars, sheet, tasks and texts. POST goes to command, which runs script actions,
 * starts or stops targets, switches the scheduler or enters a vars slot. The snapshot builders
 * scripts, tasks, sheet and varsSlot are also used by LiveFeed. Commands run with RemotePrompts in
 * scope, and any AutomationError they throw is turned into a 404 or 422 answer.
 */
#include "automation/web/WebApi.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include "automation/remote/RemoteProgram.h"
#include "automation/remote/RemotePrompts.h"
#include "automation/remote/RemoteScripts.h"
#include "automation/remote/RemoteVars.h"
#include "automation/web/HttpRequest.h"
#include "datasheet/DataSheet.h"
#include "dispatch/AutomationError.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "mainwindow/windows/frmMain.h"
#include "project/MessageLog.h"
#include "project/Project.h"
#include "scheduler/TaskList.h"
#include "scheduler/TaskSchedule.h"
#include "vars/VarsTypeList.h"

namespace tarvix::web {

namespace {

// Only the canonical decimal form passes: "12" gives 12, while "012", "+12", " 12" and "-1" give
// nullopt. "0" is accepted here and rejected by callers that need at least 1.
std::optional<int> positiveNumber(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < 0 || text != QString::number(value)) return std::nullopt;
  return value;
}

// SubscriptOutOfRange becomes 404 and every other automation error 422. An empty description is
// replaced by the error number as text.
HttpResponse refused(const AutomationError& error) {
  const QString text = error.description().isEmpty() ? QString::number(error.number()) : error.description();
  return HttpResponse::error(error.number() == static_cast<int>(ErrorNumber::SubscriptOutOfRange) ? 404 : 422, text);
}

HttpResponse done() { return HttpResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("ok"), true}})); }

}  // namespace

WebApi::WebApi(frmMain& window) : window_(&window) {}

// window_ is a guarded pointer, so once the window is gone every request gets 503. Methods other
// than GET and POST get 405 with an Allow header.
HttpResponse WebApi::answer(const HttpRequest& request) {
  if (!window_) return HttpResponse::error(503);
  if (request.method == "GET") return read(request);
  if (request.method == "POST") return command(request);
  HttpResponse response = HttpResponse::error(405);
  response.addHeader("Allow", "GET, POST");
  return response;
}

HttpResponse WebApi::read(const HttpRequest& request) const {
  const QString& path = request.path;
  if (path == QLatin1String("/api/scripts")) return HttpResponse::json(QJsonDocument(scripts()));
  if (path == QLatin1String("/api/log")) {
    const QStringList& lines = window_->project().log().lines();
    const QStringList newest = lines.mid(std::max<qsizetype>(0, lines.size() - kLogLines));
    return HttpResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("lines"), QJsonArray::fromStringList(newest)}}));
  }
  if (path == QLatin1String("/api/vars")) return varsRead(request);
  if (path == QLatin1String("/api/sheet")) return HttpResponse::json(QJsonDocument(sheet()));
  if (path == QLatin1String("/api/tasks")) return HttpResponse::json(QJsonDocument(tasks()));
  if (path == QLatin1String("/api/texts")) return HttpResponse::json(QJsonDocument(texts()));
  return HttpResponse::error(404);
}

HttpResponse WebApi::varsRead(const HttpRequest& request) const {
  const auto from = positiveNumber(request.queryValue(QStringLiteral("from")).value_or(QString()));
  const auto to = positiveNumber(request.queryValue(QStringLiteral("to")).value_or(QString()));
  const int count = window_->project().engineRoot().store()->count();
  // A missing or malformed from or to is refused as a whole. With count 1000, from=1, to=500
  // passes (499 < 500), while to=501 is refused; from=0 fails the lower bound.
  if (!from || !to || *from < 1 || *to > count || *from > *to || *to - *from >= 500)
    return HttpResponse::error(400, QStringLiteral("from and to: slots 1..%1, at most 500").arg(count));
  return HttpResponse::json(
      QJsonDocument(QJsonObject{{QStringLiteral("count"), count}, {QStringLiteral("slots"), vars(*from, *to)}}));
}

QJsonObject WebApi::scripts() const {
  QJsonArray rows;
  for (const remote::ScriptRow& row : remote::scriptRows(window_->project().scripts())) {
    rows.append(QJsonObject{{QStringLiteral("number"), row.number},
                            {QStringLiteral("file"), row.file},
                            {QStringLiteral("startup"), row.startup},
                            {QStringLiteral("state"), row.state},
                            {QStringLiteral("info"), row.info},
                            {QStringLiteral("instance"), row.instance}});
  }
  return {{QStringLiteral("scheduler"), remote::schedulerOn(*window_)}, {QStringLiteral("rows"), rows}};
}

// Each slot is sent as the triple [number, code, text] of its shown value.
QJsonArray WebApi::varsSlot(int number) const {
  const remote::RemoteVars store(*window_->project().engineRoot().store());
  const remote::RemoteVars::Shown shown = store.shown(number);
  return {number, shown.code, shown.text};
}

QJsonArray WebApi::vars(int from, int to) const {
  QJsonArray slotValues;
  for (int number = from; number <= to; ++number) slotValues.append(varsSlot(number));
  return slotValues;
}

QJsonObject WebApi::sheet() const {
  const DataSheet& sheet = window_->project().dataSheet();
  // When rows times columns exceeds kMaxSheetCells, only whole rows that fit are listed. The
  // "rows" field still gives the full row count, so a reader can tell the list was cut.
  const int rows = qint64(sheet.rows()) * sheet.columns() > kMaxSheetCells ? kMaxSheetCells / std::max(1, sheet.columns())
                                                                           : sheet.rows();
  QJsonArray cells;
  for (int row = 1; row <= rows; ++row) {
    QJsonArray line;
    for (int column = 1; column <= sheet.columns(); ++column) line.append(sheet.cell(row, column));
    cells.append(line);
  }
  return {{QStringLiteral("rows"), sheet.rows()}, {QStringLiteral("columns"), sheet.columns()},
          {QStringLiteral("cells"), cells}};
}

QJsonObject WebApi::tasks() const {
  QJsonArray list;
  for (const clsTaskSetting& task : window_->project().tasks) {
    // A task that will never run gets an empty "next" instead of a date.
    const QString next = TaskSchedule::isNever(task.dateNextTime) ? QString() : formatDate(task.dateNextTime);
    list.append(QJsonObject{{QStringLiteral("checked"), task.bChecked},
                            {QStringLiteral("file"), task.strFileName},
                            {QStringLiteral("startup"), task.strStartup},
                            {QStringLiteral("schedule"), TaskList::scheduleText(task)},
                            {QStringLiteral("start"), TaskList::startTimeText(task)},
                            {QStringLiteral("next"), next}});
  }
  return {{QStringLiteral("scheduler"), remote::schedulerOn(*window_)}, {QStringLiteral("tasks"), list}};
}

// Only non-empty texts in kFirstText..kLastText are sent, keyed by their number as a string.
QJsonObject WebApi::texts() {
  QJsonObject texts;
  for (int number = kFirstText; number <= kLastText; ++number) {
    const QString text = LStr(number);
    if (!text.isEmpty()) texts.insert(QString::number(number), text);
  }
  // The value types a slot may be given, as the Vars editor lists them.
  QJsonArray types;
  for (int entry = 0; entry < VarsTypeList::kOtherEntry; ++entry) {
    const int code = VarsTypeList::code(entry);
    if (VarsTypeList::putUsable(code)) types.append(QJsonArray{code, VarsTypeList::text(entry)});
  }
  return {{QStringLiteral("language"), CurrentLanguage()}, {QStringLiteral("texts"), texts}, {QStringLiteral("types"), types}};
}

HttpResponse WebApi::command(const HttpRequest& request) {
  QJsonObject body;
  // An empty body counts as an empty object, so commands without parameters work, and the
  // scheduler switch then fails for its missing "on".
  if (!request.body.isEmpty()) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
      return HttpResponse::error(400, QStringLiteral("the body must be a JSON object"));
    body = document.object();
  }
  // "/api/scripts/3/start" splits into "", "api", "scripts", "3", "start", five parts, which is
  // what the size checks below match.
  const QStringList parts = request.path.split(QLatin1Char('/'));  // "", "api", ...
  // Nobody sits at the screen for a remote command: a message box it would
  // show becomes its answer.
  const remote::RemotePrompts quiet;
  // Any AutomationError thrown by a remote call below is caught and answered through refused.
  try {
    if (parts.size() == 5 && parts[2] == QLatin1String("scripts")) return scriptCommand(parts);
    if (parts.size() == 4 && parts[2] == QLatin1String("run")) {
      if (parts[3] == QLatin1String("start")) remote::runTargets(*window_, remote::TargetCommand::Start);
      else if (parts[3] == QLatin1String("stop")) remote::runTargets(*window_, remote::TargetCommand::Stop);
      else return HttpResponse::error(404);
      return done();
    }
    if (parts.size() == 3 && parts[2] == QLatin1String("scheduler")) {
      const QJsonValue on = body.value(QStringLiteral("on"));
      if (!on.isBool()) return HttpResponse::error(400, QStringLiteral("\"on\" must be true or false"));
      remote::setScheduler(*window_, on.toBool());
      return done();
    }
    if (parts.size() == 4 && parts[2] == QLatin1String("vars")) return varsCommand(parts[3], body);
  } catch (const AutomationError& error) {
    return refused(error);
  }
  return HttpResponse::error(404);
}

// A non-numeric instance or an unknown action name gives 404 before any script is looked up.
// SetStartupEnabled runs after the action so the window reflects the new script state.
HttpResponse WebApi::scriptCommand(const QStringList& parts) {
  const auto instance = positiveNumber(parts[3]);
  const auto action = remote::scriptActionNamed(parts[4]);
  if (!instance || !action) return HttpResponse::error(404);
  engine::IxoScript& script = remote::scriptWithInstance(window_->project().scripts(), *instance);
  remote::runScriptAction(script, *action);
  window_->SetStartupEnabled();
  return done();
}

HttpResponse WebApi::varsCommand(const QString& slotText, const QJsonObject& body) {
  const auto number = positiveNumber(slotText);
  if (!number) return HttpResponse::error(404);
  const QJsonValue code = body.value(QStringLiteral("code"));
  const QJsonValue text = body.value(QStringLiteral("text"));
  if (!code.isDouble() || code.toDouble() != code.toInt() || !text.isString())
    return HttpResponse::error(400, QStringLiteral("\"code\" must be a type code and \"text\" a text"));
  remote::RemoteVars store(*window_->project().engineRoot().store());
  store.enter(*number, code.toInt(), text.toString());
  // The answer reads the slot back after entry, so the page sees the value as stored.
  return HttpResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("slot"), varsSlot(*number)}}));
}

}  // namespace tarvix::web
