// The web console's readers: HTTP requests (also cut short at every few
// bytes, as they arrive over a slow connection) and the pages' live
// messages. Neither may crash, hang or read past its input; a request the
// reader accepts must lie within its limits.
#include <cstdint>
#include <cstdlib>

#include "automation/web/HttpRequest.h"
#include "automation/web/LiveRequest.h"

using namespace tarvix::web;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  live::parse(bytes, 2000);
  for (qsizetype cut = 0; cut < bytes.size(); cut += 97) {
    HttpRequestReader partial;
    partial.read(bytes.left(cut));
  }
  HttpRequestReader reader;
  const HttpRequestReader::State state = reader.read(bytes);
  if (state == HttpRequestReader::State::Ready) {
    const HttpRequest& request = reader.request();
    if (request.body.size() > HttpRequestReader::kMaxBodyBytes || reader.consumed() > bytes.size() ||
        request.headers.size() > HttpRequestReader::kMaxHeaders)
      std::abort();
    request.cookie("tarvix_session");
    request.queryValue(QStringLiteral("token"));
    request.isWebSocketUpgrade();
  } else if (state == HttpRequestReader::State::Failed) {
    const int status = reader.failureStatus();
    if (status < 400 || status > 505) std::abort();
  }
  return 0;
}
