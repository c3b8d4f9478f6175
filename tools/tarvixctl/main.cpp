/*
 * Handles the global options before building Commands. --help, -h or --version anywhere prints and
 * exits. --json is removed wherever it appears, and the remaining words go to run.
 */
#include <QCoreApplication>
#include <QTextStream>

#include "Commands.h"

// tarvixctl [--json] COMMAND [ARGUMENTS]: see Commands::usage().
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QStringList words = app.arguments().mid(1);
  if (words.contains(QStringLiteral("--help")) || words.contains(QStringLiteral("-h"))) {
    QTextStream(stdout) << tarvixctl::Commands::usage();
    return tarvixctl::Ok;
  }
  if (words.contains(QStringLiteral("--version"))) {
    QTextStream(stdout) << QStringLiteral("tarvixctl " TARVIX_VERSION "\n");
    return tarvixctl::Ok;
  }
  // removeAll counts every copy, so a repeated --json still just switches JSON on.
  const bool json = words.removeAll(QStringLiteral("--json")) > 0;
  tarvixctl::Commands commands(json);
  return commands.run(words);
}
