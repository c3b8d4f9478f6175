// Builds a bank master file from SQL text:
//   bankmaster_gen OUTPUT.mdb SQLFILE...
// The files are run in the order given, as one text.

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "bank/BankFileBuilder.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: bankmaster_gen OUTPUT.mdb SQLFILE...\n");
    return 2;
  }
  QString sql;
  for (const QString& path : args.mid(2)) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "%s: cannot read\n", qPrintable(path));
      return 1;
    }
    sql += QString::fromUtf8(file.readAll()) + QStringLiteral(";\n");
  }
  const QString error = tarvix::BuildBankFile(args[1], sql);
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(error));
    return 1;
  }
  return 0;
}
