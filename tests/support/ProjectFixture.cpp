/*
 * Builds, for each test, a private Vars store installed as the process-wide store, then an engine
 * root, texts over the root's default context and a project over those texts, in that order.
 * runUntil alternates engine scheduler rounds with the Qt event loop.
 */
#include "support/ProjectFixture.h"

#include <QCoreApplication>
#include <QFile>

#include "engine/context/EngineContext.h"
#include "engine/instance/EngineScheduler.h"
#include "engine/language/Scheduler.h"
#include "engine/store/ProcessVarsStore.h"
#include "engine/store/VarsStore.h"
#include "lang/modLocale.h"

namespace tarvix::test {

ProjectFixture::ProjectFixture()
    : store(std::make_shared<engine::VarsStore>(QString(), 50, 20)) {
  engine::setProcessVarsStore(store);
  processRoot = makeRef<engine::EngineRoot>();
  varsTexts = std::make_unique<VarsTexts>(processRoot->defaultContext()->connectDataStore());
  project = std::make_unique<Project>(*varsTexts);
}

ProjectFixture::~ProjectFixture() {
  // The project is released while the process-wide store is still installed, before the other
  // members go.
  project.reset();
  engine::setProcessVarsStore(nullptr);
}

void ProjectFixture::SetUpTestSuite() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

QString ProjectFixture::writeScript(const QString& name, const QString& source) {
  return writeFile(name, source.toUtf8());
}

QString ProjectFixture::writeFile(const QString& name, const QByteArray& bytes) {
  QFile file(path(name));
  // A failed open is recorded without stopping the test, and the path is returned either way.
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return file.fileName();
}

QByteArray ProjectFixture::readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// done() is checked before each round and once more after the last.
bool ProjectFixture::runUntil(const std::function<bool()>& done, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    if (done()) return true;
    engine::engineScheduler().runRound();
    QCoreApplication::processEvents();
  }
  return done();
}

}  // namespace tarvix::test
