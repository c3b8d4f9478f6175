#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "engine/context/EngineRoot.h"
#include "engine/store/VarsStore.h"
#include "project/Project.h"
#include "project/VarsTexts.h"
#include "support/ScriptedPrompts.h"

namespace tarvix::test {

// A project over a small private Vars store, English texts, scripted prompts
// and a temporary folder for its files.
class ProjectFixture : public ::testing::Test {
 protected:
  ProjectFixture();
  ~ProjectFixture() override;

  static void SetUpTestSuite();

  // Writes a script file into the folder and gives its full path.
  QString writeScript(const QString& name, const QString& source = QStringLiteral("Sub Main\r\nEnd Sub\r\n"));
  // Writes a text file (CR LF as given) and gives its full path.
  QString writeFile(const QString& name, const QByteArray& bytes);
  QString path(const QString& name) const { return folder.filePath(name); }
  static QByteArray readFile(const QString& path);
  // Runs engine scheduler rounds until done() holds (or gives up).
  static bool runUntil(const std::function<bool()>& done, int rounds = 2000);

  QTemporaryDir folder;
  ScriptedPrompts prompts;
  std::shared_ptr<engine::VarsStore> store;
  Ref<engine::EngineRoot> processRoot;
  std::unique_ptr<VarsTexts> varsTexts;
  std::unique_ptr<Project> project;
};

}  // namespace tarvix::test

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
