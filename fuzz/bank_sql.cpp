// Fuzzes the bank's SQL text handling: the dialect translator (which also
// sees table names read from a user's bank file) and the statement splitter
// of the master builder. Quoted literals pass the translator unchanged, so
// the output holds as many apostrophes as the input.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "bank/BankFileBuilder.h"
#include "bank/JetSql.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString translated = tarvix::TranslateJetSql(text);
  if (translated.count(u'\'') != text.count(u'\'')) std::abort();
  for (const QString& statement : tarvix::SplitSqlStatements(text)) {
    if (statement.isEmpty() || statement != statement.trimmed()) std::abort();
  }
  return 0;
}
