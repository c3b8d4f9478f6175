/*
 * End-to-end tests of the web console's HTTP side, using the fixture's raw requests. They cover
 * signing in with the token and refusing requests without a session. They check that wrong tokens
 * are slowed without blocking others, and that commands need the anti-forgery token, their origin
 * and a JSON body. They also check that only bundled files are served, and only to the console's
 * own host name. Finally, bad requests must get JSON errors, and vars values must follow the vars
 * editor's rules.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

#include "WebConsoleFixture.h"
#include "dispatch/AutomationError.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/VarsStore.h"
#include "project/Project.h"
#include "vars/VarsValueText.h"

namespace tarvix::test {
namespace {

class WebConsoleTest : public WebConsoleFixture {};

// A body that is not a JSON object yields an empty object, so the error check below then fails.
QJsonObject jsonOf(const HttpAnswer& answer) { return QJsonDocument::fromJson(answer.body).object(); }

TEST_F(WebConsoleTest, TheTokenStartsAStrictSessionAndLeavesTheAddressBar) {
  const HttpAnswer answer = exchange("GET /?token=" + token() + " HTTP/1.1\r\nHost: " + hostHeader() + "\r\n\r\n");
  // A 303 to / sends the browser on to an address without the token.
  EXPECT_EQ(answer.status, 303);
  EXPECT_EQ(answer.headers.value("location"), "/");
  const QByteArray cookie = answer.headers.value("set-cookie");
  EXPECT_TRUE(cookie.startsWith("tarvix_session=")) << cookie.toStdString();
  EXPECT_TRUE(cookie.contains("; HttpOnly")) << cookie.toStdString();
  EXPECT_TRUE(cookie.contains("; SameSite=Strict")) << cookie.toStdString();

  // The page is fetched with the fixture's session cookie.
  const HttpAnswer page = get("/");
  EXPECT_EQ(page.status, 200);
  EXPECT_TRUE(page.headers.value("content-security-policy").contains("script-src 'self'"));
  EXPECT_EQ(page.headers.value("x-frame-options"), "DENY");
  // Every script of the page comes from a file of the console.
  EXPECT_EQ(page.body.count("<script"), page.body.count("<script type=\"module\" src=\"/"));
}

TEST_F(WebConsoleTest, WithoutASessionEverythingIsRefused) {
  const QByteArray host = "Host: " + hostHeader() + "\r\n";
  // Each request lacks a valid session: it has no cookie, an unknown cookie or a wrong token. Each
  // must get 401, including a POST to a command.
  const QByteArray requests[] = {
      "GET / HTTP/1.1\r\n" + host + "\r\n",
      "GET /app.js HTTP/1.1\r\n" + host + "\r\n",
      "GET /api/scripts HTTP/1.1\r\n" + host + "Cookie: tarvix_session=0123\r\n\r\n",
      "POST /api/run/start HTTP/1.1\r\n" + host + "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}",
      "GET /?token=0000 HTTP/1.1\r\n" + host + "\r\n",
  };
  for (const QByteArray& request : requests) EXPECT_EQ(exchange(request).status, 401) << request.toStdString();
}

TEST_F(WebConsoleTest, AWrongTokenIsAnsweredLaterWithoutHoldingUpOthers) {
  QTcpSocket guess;
  guess.connectToHost(QStringLiteral("127.0.0.1"), console->port());
  ASSERT_TRUE(guess.waitForConnected(5000));
  // Thirty-two f characters match the token's length but are not the token.
  guess.write("GET /?token=" + QByteArray(32, 'f') + " HTTP/1.1\r\nHost: " + hostHeader() + "\r\n\r\n");
  // The wait until the whole request has left the socket ensures the console holds it before the
  // other request is made.
  ASSERT_TRUE(QTest::qWaitFor([&] { return guess.bytesToWrite() == 0; }, 5000));
  // The program goes on answering while the guess waits for its answer.
  EXPECT_EQ(get("/api/scripts").status, 200);
  // Nothing has arrived for the guess even after another request was fully served.
  EXPECT_EQ(guess.bytesAvailable(), 0) << "the wrong guess is held";
  // The held 401 arrives, and the console closes the connection within ten seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return guess.state() == QAbstractSocket::UnconnectedState; }, 10000));
  EXPECT_TRUE(guess.readAll().startsWith("HTTP/1.1 401"));
  // The right token still opens a session afterwards.
  EXPECT_FALSE(signIn().isEmpty());
}

TEST_F(WebConsoleTest, CommandsNeedTheAntiForgeryTokenTheirOriginAndJson) {
  // The endless loop with Ext.Delay keeps the script running until it is stopped, so both start
  // and stop show in scriptState.
  const qint32 instance = addScript(QStringLiteral("loop.vbs"), QStringLiteral("Sub Main\r\nDo\r\nExt.Delay 10\r\nLoop\r\nEnd Sub\r\n"),
                                    QStringLiteral("Main"));
  const QByteArray path = "/api/scripts/" + QByteArray::number(instance) + "/start";
  // A missing anti-forgery token, a token that is not the session's, and a foreign Origin each get
  // 403. A form body gets 415.
  EXPECT_EQ(post(path, "{}", {}, false).status, 403);
  EXPECT_EQ(post(path, "{}", "X-Tarvix-Csrf: " + QByteArray(32, '0') + "\r\n", false).status, 403);
  EXPECT_EQ(post(path, "{}", "Origin: http://elsewhere.example\r\n").status, 403);
  EXPECT_EQ(post(path, "a=1", "Content-Type: application/x-www-form-urlencoded\r\n").status, 415);
  // The script in row 0 still reads the value it returns to after stop, so none of the refused
  // posts started it.
  engine::IxoScript* script = window->project().scripts().GetRowScript(0);
  EXPECT_EQ(script->scriptState(), 0);

  // The console's own Origin together with the session's token is accepted.
  EXPECT_EQ(post(path, "{}", "Origin: " + origin() + "\r\n").status, 200);
  EXPECT_TRUE(QTest::qWaitFor([&] { return script->scriptState() == 1; }, 5000));
  // An Origin header is not required, since the stop request carries none.
  EXPECT_EQ(post("/api/scripts/" + QByteArray::number(instance) + "/stop").status, 200);
  EXPECT_TRUE(QTest::qWaitFor([&] { return script->scriptState() == 0; }, 5000));
}

TEST_F(WebConsoleTest, ServesOnlyTheBundledFilesToKnownHostNames) {
  const HttpAnswer script = get("/app.js");
  EXPECT_EQ(script.status, 200);
  EXPECT_TRUE(script.headers.value("content-type").startsWith("text/javascript"));
  // Each path tries to reach something outside the bundled file names: parent steps, encoded dots,
  // a folder prefix, another letter case, an encoded NUL, a double slash and unknown names.
  for (const QByteArray path : {"/../CMakeLists.txt", "/%2e%2e/%2e%2e/etc/passwd", "/web/app.js", "/App.js",
                                "/app.js%00.png", "//etc/passwd", "/missing.js", "/lang/1033.txt"})
    EXPECT_EQ(get(path).status, 404) << path.toStdString();
  // A foreign host name with the right port and a valid session is refused with 403.
  const HttpAnswer renamed = exchange("GET /app.js HTTP/1.1\r\nHost: attacker.example:" +
                                      QByteArray::number(console->port()) + "\r\nCookie: tarvix_session=" + session +
                                      "\r\n\r\n");
  EXPECT_EQ(renamed.status, 403);
}

TEST_F(WebConsoleTest, BadRequestsGetAClearError) {
  const qint32 instance = addScript(QStringLiteral("a.vbs"), QStringLiteral("Sub Main\r\nEnd Sub\r\n"));
  const QByteArray script = "/api/scripts/" + QByteArray::number(instance);
  // The answers are fetched while the array is built, before the loop checks them.
  const struct Case {
    const char* name;
    HttpAnswer answer;
    int status;
  } cases[] = {
      {"not JSON", post("/api/scheduler", "{on"), 400},
      {"no switch value", post("/api/scheduler", R"({"on":1})"), 400},
      {"no such script", post("/api/scripts/9999/start"), 404},
      {"no such action", post(script + "/explode"), 404},
      {"instance not a number", post("/api/scripts/1x/start"), 404},
      {"no such slot", post("/api/vars/0", R"({"code":8,"text":"x"})"), 404},
      {"slot past the store", post("/api/vars/999999", R"({"code":8,"text":"x"})"), 404},
      {"code not a number", post("/api/vars/4", R"({"code":"8","text":"x"})"), 400},
      {"no text", post("/api/vars/4", R"({"code":8})"), 400},
      {"vars range missing", get("/api/vars"), 400},
      {"vars range too wide", get("/api/vars?from=1&to=1000"), 400},
      {"vars range reversed", get("/api/vars?from=5&to=4"), 400},
      {"unknown method", exchange("DELETE /api/scripts HTTP/1.1\r\nHost: " + hostHeader() + "\r\n\r\n"), 405},
      {"unknown read", get("/api/secrets"), 404},
  };
  // Unknown targets give 404, malformed input 400 and other methods 405. Every answer also carries
  // a non-empty error string.
  for (const Case& c : cases) {
    EXPECT_EQ(c.answer.status, c.status) << c.name;
    EXPECT_FALSE(jsonOf(c.answer).value(QStringLiteral("error")).toString().isEmpty()) << c.name;
  }
}

TEST_F(WebConsoleTest, AVarsValueFollowsTheVarsEditorsTypeRulesAndMessage) {
  // Code 3 with text 42 stores a value the store reports as a Long holding 42.
  const HttpAnswer written = post("/api/vars/4", R"({"code":3,"text":"42"})");
  EXPECT_EQ(written.status, 200);
  const engine::VarsStore& store = *window->project().engineRoot().store();
  EXPECT_EQ(store.value(4).vartype(), static_cast<int>(VarType::Long));
  EXPECT_EQ(store.value(4).toLong(), 42);

  // Code 2 with text abc is refused with 422.
  const HttpAnswer refused = post("/api/vars/4", R"({"code":2,"text":"abc"})");
  EXPECT_EQ(refused.status, 422);
  QString editorMessage;
  // The editor's own conversion throws an AutomationError for the same input, and its description
  // must match the console's error text exactly.
  try {
    enteredValue(2, QStringLiteral("abc"));
  } catch (const AutomationError& error) {
    editorMessage = error.description();
  }
  EXPECT_FALSE(editorMessage.isEmpty());
  EXPECT_EQ(jsonOf(refused).value(QStringLiteral("error")).toString(), editorMessage);
  EXPECT_EQ(store.value(4).toLong(), 42) << "a refused value writes nothing";

  // A one-slot range returns rows of slot, code and text, so slot 4 reads 4, 3, "42".
  const QJsonArray slotValues = jsonOf(get("/api/vars?from=4&to=4")).value(QStringLiteral("slots")).toArray();
  EXPECT_EQ(slotValues.at(0).toArray(), (QJsonArray{4, 3, QStringLiteral("42")}));
}

}  // namespace
}  // namespace tarvix::test
