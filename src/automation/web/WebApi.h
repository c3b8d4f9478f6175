#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include "automation/web/HttpResponse.h"

namespace tarvix {
class frmMain;
}

namespace tarvix::web {

struct HttpRequest;

// The console's data and commands over the main window's project, as JSON.
// Reads:
//   GET  /api/scripts            {"scheduler":b,"rows":[{number,file,startup,state,info,instance}]}
//   GET  /api/log                {"lines":[...]} (the newest kLogLines)
//   GET  /api/vars?from=F&to=T   {"count":N,"slots":[[n,code,text],...]}
//   GET  /api/sheet              {"rows":R,"columns":C,"cells":[[...],...]}
//   GET  /api/tasks              {"tasks":[{checked,file,startup,schedule,start,next}]}
//   GET  /api/texts              {"language":id,"texts":{"27000":"...",...},"types":[[code,name],...]}
// Commands (JSON bodies):
//   POST /api/scripts/INSTANCE/ACTION   start, cycle, step, stop, pause, cyclestop
//   POST /api/run/start | /api/run/stop the main window's run target
//   POST /api/scheduler                 {"on":b}
//   POST /api/vars/N                    {"code":c,"text":t}
// Commands follow the same rules as the session bus; a refused one answers
// 404 (no such script or slot) or 422 with the program's message.
class WebApi {
 public:
  static constexpr int kLogLines = 500;
  static constexpr int kMaxSheetCells = 100000;
  // The numbered texts the pages use.
  static constexpr int kFirstText = 27000;
  static constexpr int kLastText = 27099;

  explicit WebApi(frmMain& window);

  // Answers a request under /api/ (the caller has checked the session and,
  // for a command, its anti-forgery token).
  HttpResponse answer(const HttpRequest& request);

  QJsonObject scripts() const;
  QJsonArray vars(int from, int to) const;
  QJsonArray varsSlot(int number) const;
  QJsonObject sheet() const;
  QJsonObject tasks() const;
  static QJsonObject texts();

 private:
  HttpResponse read(const HttpRequest& request) const;
  HttpResponse command(const HttpRequest& request);
  HttpResponse varsRead(const HttpRequest& request) const;
  HttpResponse scriptCommand(const QStringList& parts);
  HttpResponse varsCommand(const QString& slotText, const QJsonObject& body);

  QPointer<frmMain> window_;
};

}  // namespace tarvix::web
