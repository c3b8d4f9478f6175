/*
 * Sorts the launch arguments into the program's own switches and the words of the command line,
 * and answers --help and --version before any application with a display exists.
 * HandleHelpAndVersion runs ParseLaunchArguments over argv. Only for help or version does it build
 * a QCoreApplication and Qt's parser, which prints and ends the process; otherwise it returns, and
 * the caller builds its own application.
 */
#include "app/LaunchArguments.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace tarvix {

namespace {

const QString kAutomation = QStringLiteral("automation");

bool isHelp(const QString& argument) {
  return argument == QLatin1String("-h") || argument == QLatin1String("--help") || argument == QLatin1String("-?") ||
         argument == QLatin1String("--help-all");
}

bool isVersion(const QString& argument) {
  return argument == QLatin1String("-v") || argument == QLatin1String("--version");
}

bool isAutomation(const QString& argument) { return argument == QLatin1String("--automation"); }

const QString kWebPort = QStringLiteral("--web-port");

bool isWebPort(const QString& argument) {
  return argument == kWebPort || argument.startsWith(kWebPort + QLatin1Char('='));
}

std::optional<int> portOf(const QString& text) {
  bool ok = false;
  const int port = text.toInt(&ok);
  // The round trip through QString::number refuses forms that toInt accepts but that are not the
  // plain number, e.g. "080" or "+80".
  if (!ok || port < 1 || port > 65535 || text != QString::number(port)) return std::nullopt;
  return port;
}

}  // namespace

LaunchArguments ParseLaunchArguments(const QStringList& arguments) {
  LaunchArguments launch;
  const QStringList rest = arguments.mid(1);
  for (qsizetype i = 0; i < rest.size(); ++i) {
    const QString& argument = rest[i];
    if (isWebPort(argument)) {
      const bool separate = argument == kWebPort;
      // A separate --web-port that is the last argument has no value: the error is set and the
      // loop then ends.
      if (separate && i + 1 >= rest.size()) {
        launch.webPortError = QStringLiteral("--web-port needs a port number");
        continue;
      }
      // ++i takes the next argument as the value, so in "--web-port 8080" neither argument becomes
      // a word; "--web-port=8080" takes the text after the equals sign.
      const QString value = separate ? rest[++i] : argument.mid(kWebPort.size() + 1);
      launch.webPort = portOf(value);
      if (!launch.webPort) launch.webPortError = QStringLiteral("--web-port: not a port (1 to 65535): %1").arg(value);
    } else if (isAutomation(argument))
      launch.automation = true;
    else if (isHelp(argument))
      launch.help = true;
    else if (isVersion(argument))
      launch.version = true;
    else
      launch.words << argument;
  }
  return launch;
}

void HandleHelpAndVersion(int& argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const LaunchArguments launch = ParseLaunchArguments(arguments);
  // Without help or version nothing is built, and argc and argv reach the real application
  // unchanged.
  if (!launch.help && !launch.version) return;
  // A core application needs no screen, and it gives the parser the name and version it prints.
  const QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Tarvix"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TARVIX_VERSION));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Tarvix: a manager for scripts."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption({kAutomation, QStringLiteral("Started by the automation system: reads no command line and shows "
                                                "no window.")});
  parser.addOption({kWebPort.mid(2), QStringLiteral("Turns on the web console on this port (1 to 65535)."),
                    QStringLiteral("port")});
  parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("The project file to open."),
                               QStringLiteral("[project]"));
  parser.addPositionalArgument(QStringLiteral("start"), QStringLiteral("Start the project's task scheduler."),
                               QStringLiteral("[start]"));
  parser.addPositionalArgument(QStringLiteral("icon"),
                               QStringLiteral("Start hidden with an icon in the notification area."),
                               QStringLiteral("[icon]"));
  // Only the program's own switches reach the parser: a project path that
  // starts with "-" stays a word.
  QStringList own{arguments.value(0)};
  for (const QString& argument : arguments.mid(1)) {
    if (isHelp(argument) || isVersion(argument) || isAutomation(argument)) own << argument;
  }
  // process prints the usage or the version and ends the process. Only help, version and
  // automation switches are passed to it, so a word such as "-x", or --web-port, never trips it as
  // an unknown option.
  parser.process(own);
}

}  // namespace tarvix
