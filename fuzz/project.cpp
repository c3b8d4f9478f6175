// Fuzzes the project loader: the input is a project file opened in a real
// project (with its engine instances, panel and data sheet). Inputs that name
// files outside the fuzzer's folder are skipped, so the loader only reads
// what the input itself wrote.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "engine/context/EngineContext.h"
#include "engine/context/EngineRoot.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"
#include "project/Project.h"
#include "project/VarsTexts.h"

namespace {

struct Setup {
  int argc = 1;
  char name[8] = "fuzz";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  QTemporaryDir dir;
  std::shared_ptr<tarvix::engine::VarsStore> store;
  tarvix::Ref<tarvix::engine::EngineRoot> root;
  std::unique_ptr<tarvix::VarsTexts> texts;
  std::unique_ptr<tarvix::Project> project;

  Setup() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    tarvix::InitLocale(1033);
    store = std::make_shared<tarvix::engine::VarsStore>(QString(), 50, 20);
    tarvix::engine::setProcessVarsStore(store);
    root = tarvix::makeRef<tarvix::engine::EngineRoot>(store);
    texts = std::make_unique<tarvix::VarsTexts>(root->defaultContext()->connectDataStore());
    project = std::make_unique<tarvix::Project>(*texts);
    QFile script(dir.filePath(QStringLiteral("a.vbs")));
    if (script.open(QIODevice::WriteOnly)) script.write("Sub Main\r\nEnd Sub\r\n");
  }
};

// Only ".\name" paths: no "/", no "..", and every "\" right after a lone ".".
bool staysInFolder(const QByteArray& bytes) {
  if (bytes.contains('/') || bytes.contains("..")) return false;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\\' && (i == 0 || bytes[i - 1] != '.')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!staysInFolder(bytes)) return 0;
  const QString path = setup.dir.filePath(QStringLiteral("p.ixp"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(bytes);
  file.close();
  setup.project->OpenProject(path);
  if (!setup.project->CloseProject()) std::abort();  // nothing was started, so closing must succeed
  return 0;
}
