#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

namespace tarvix {
namespace {

// The programs with a manual page, and the sections every page has.
const QStringList kPrograms{QStringLiteral("tarvix"), QStringLiteral("ixoscript"), QStringLiteral("tarvixctl")};
const QStringList kSections{QStringLiteral("NAME"),        QStringLiteral("SYNOPSIS"), QStringLiteral("DESCRIPTION"),
                            QStringLiteral("OPTIONS"),     QStringLiteral("EXIT STATUS"), QStringLiteral("FILES"),
                            QStringLiteral("ENVIRONMENT"), QStringLiteral("EXAMPLES"), QStringLiteral("SEE ALSO")};
// The lists that --help prints under a heading, and the page section that
// must list the same entries.
const QStringList kListedSections{QStringLiteral("OPTIONS"), QStringLiteral("COMMANDS"), QStringLiteral("ARGUMENTS")};

struct Output {
  int exit = -1;
  QString out, err;
};

Output runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!process.waitForFinished(30000)) return {};
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// The page as a reader sees it on an 80-column terminal, with man's own
// warnings on standard error.
Output renderPage(const QString& program) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
  environment.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
  environment.remove(QStringLiteral("MAN_KEEP_FORMATTING"));
  return runProgram(QStringLiteral("man"),
                    {QStringLiteral("--warnings"), QStringLiteral("-l"), QStringLiteral(TARVIX_MAN_DIR "/%1.1.gz").arg(program)},
                    environment);
}

Output help(const QString& program) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return runProgram(QStringLiteral(TARVIX_BIN_DIR "/%1").arg(program), {QStringLiteral("--help")}, environment);
}

qsizetype indentOf(const QString& line) {
  qsizetype i = 0;
  while (i < line.size() && line.at(i) == u' ') ++i;
  return i;
}

// The lists of a --help text: under each heading ("Options:"), the first
// column of every line indented by two spaces, keyed by the heading in
// capitals.
QMap<QString, QStringList> helpLists(const QString& text) {
  static const QRegularExpression heading(QStringLiteral("^([A-Z][a-z]+):$"));
  static const QRegularExpression columnGap(QStringLiteral("\\s{2,}"));
  QMap<QString, QStringList> lists;
  QString current;
  for (const QString& line : text.split(u'\n')) {
    const QRegularExpressionMatch match = heading.match(line);
    if (match.hasMatch()) {
      current = match.captured(1).toUpper();
    } else if (line.trimmed().isEmpty()) {
      current.clear();
    } else if (!current.isEmpty() && indentOf(line) == 2) {
      lists[current] << line.trimmed().split(columnGap).first();
    }
  }
  return lists;
}

// The tags of a rendered page's definitions, keyed by section: a line at the
// section's indent directly followed by a more deeply indented one.
QMap<QString, QStringList> pageTags(const QString& text) {
  QMap<QString, QStringList> tags;
  QString section;
  const QStringList lines = text.split(u'\n');
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    const QString& line = lines.at(i);
    if (!line.isEmpty() && indentOf(line) == 0) {
      section = line.trimmed();
      continue;
    }
    const QString& next = lines.at(i + 1);
    if (!line.trimmed().isEmpty() && !next.trimmed().isEmpty() && indentOf(next) > indentOf(line))
      tags[section] << line.simplified();
  }
  return tags;
}

TEST(ManualPagesTest, RenderWithoutWarningsAndHaveEverySection) {
  for (const QString& program : kPrograms) {
    SCOPED_TRACE(program.toStdString());
    ASSERT_TRUE(QFile::exists(QStringLiteral(TARVIX_MAN_DIR "/%1.1.gz").arg(program)))
        << "the manual pages are built by scdoc (scripts/install-deps.sh installs it)";
    const Output page = renderPage(program);
    EXPECT_EQ(page.exit, 0);
    EXPECT_EQ(page.err, QString()) << page.err.toStdString();
    const QStringList lines = page.out.split(u'\n');
    for (const QString& section : kSections) EXPECT_TRUE(lines.contains(section)) << section.toStdString();
    for (const QString& line : lines) EXPECT_LE(line.size(), 80) << line.toStdString();
  }
}

TEST(ManualPagesTest, ListTheOptionsCommandsAndArgumentsThatHelpPrints) {
  for (const QString& program : kPrograms) {
    SCOPED_TRACE(program.toStdString());
    const Output usage = help(program);
    ASSERT_EQ(usage.exit, 0) << usage.err.toStdString();
    const QMap<QString, QStringList> fromHelp = helpLists(usage.out);
    ASSERT_TRUE(fromHelp.contains(QStringLiteral("OPTIONS"))) << usage.out.toStdString();
    const QMap<QString, QStringList> fromPage = pageTags(renderPage(program).out);
    for (const QString& section : kListedSections)
      EXPECT_EQ(fromPage.value(section).join(u'\n').toStdString(), fromHelp.value(section).join(u'\n').toStdString())
          << section.toStdString();
  }
}

}  // namespace
}  // namespace tarvix
