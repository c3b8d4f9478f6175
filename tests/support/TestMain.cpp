#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every test binary starts from the same surroundings on any machine: the
// home, temporary, runtime, data, settings and cache folders are new empty
// folders, the locale is C.UTF-8, the time zone UTC and there is no display.
// Tests that need something else set it themselves. Programs the tests start
// inherit this environment.
void useOwnSurroundings(const QTemporaryDir& root) {
  const auto folder = [&root](const char* name) {
    const QString path = root.filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    return path.toLocal8Bit();
  };
  qputenv("HOME", folder("home"));
  // Like /tmp: tests that drop the superuser's rights reach their folders.
  const QByteArray temporary = folder("tmp");
  ::chmod(QFile::encodeName(root.path()).constData(), 0755);
  ::chmod(temporary.constData(), 01777);
  qputenv("TMPDIR", temporary);
  qputenv("XDG_DATA_HOME", folder("data"));
  qputenv("XDG_CONFIG_HOME", folder("config"));
  qputenv("XDG_CACHE_HOME", folder("cache"));
  const QByteArray runtime = folder("runtime");
  QFile::setPermissions(QString::fromLocal8Bit(runtime),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime);

  for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES",
                           "LANGUAGE", "DISPLAY", "WAYLAND_DISPLAY", "NOTIFY_SOCKET", "WATCHDOG_USEC",
                           "WATCHDOG_PID", "JOURNAL_STREAM", "INVOCATION_ID"}) {
    qunsetenv(name);
  }
  qputenv("LANG", "C.UTF-8");
  qputenv("TZ", "UTC");
  tzset();
  qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir surroundings;
  useOwnSurroundings(surroundings);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
