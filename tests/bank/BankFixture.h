#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

#include "bank/ProgramBank.h"
#include "support/ScriptedPrompts.h"

namespace tarvix::test {

// A master and a user folder in a temporary folder, English texts and
// scripted prompts; masters are made from the repository's schema plus SQL
// given by the test.
class BankFixture : public ::testing::Test {
 protected:
  BankFixture();
  ~BankFixture() override;
  static void SetUpTestSuite();

  // Writes the master (schema, version, then `content`).
  void makeMaster(const QString& version, const QString& content = {});
  // The bank over the fixture's files, started.
  ProgramBank& startBank();
  // The first column of a query on the user bank, through a connection of
  // its own that is closed again at once.
  QVariant userValue(const QString& sql);
  QStringList userColumn(const QString& sql);
  QStringList tables();
  // Every category row has its program table and every program table its row.
  void expectConsistent();
  // The texts of the message boxes shown so far.
  QStringList messages() const;

  QTemporaryDir folder;
  BankFiles files;
  ScriptedPrompts prompts;
  std::unique_ptr<ProgramBank> bank;

 private:
  QString inspectorName_;
};

// The text of a master: the repository's schema, the version and `content`.
QString MasterSql(const QString& version, const QString& content = {});

// A category row and its program table in SQL, with programs given as
// (title, source, readme).
QString CategorySql(const QString& guid, const QString& name,
                    const std::vector<std::tuple<QString, QString, QString>>& programs = {}, bool locked = false);

}  // namespace tarvix::test
