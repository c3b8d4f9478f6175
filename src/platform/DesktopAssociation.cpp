/*
 * Finds the command line that opens a file the way the desktop would. mimeTypesOf gives the file's
 * MIME type followed by its ancestors, and commandForTypes tries those types in that order. For
 * each type it gathers desktop ids, first from the mimeapps.list files and then from the
 * mimeinfo.cache files. It then tries each id in turn, finding its .desktop file and building
 * arguments from the Exec line with execArguments. The first id that yields a command wins.
 * textEditorCommand asks the same for text/plain and otherwise falls back on
 * terminalEditorCommand, which uses $VISUAL or $EDITOR in a terminal.
 */
#include "platform/DesktopAssociation.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

#include "base/TextFile.h"
#include "profile/ProfileDocument.h"

namespace tarvix {
namespace {

// Qt lists the user's own folder first, so the user's mimeapps.list is read before the system's.
QStringList configFolders() {
  return QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
}

QStringList applicationFolders() {
  QStringList result;
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    result << QDir(folder).filePath(QStringLiteral("applications"));
  }
  return result;
}

// A file that readTextFile cannot give back reads as an empty document, so lookups in it find
// nothing instead of failing.
ProfileDocument readDocument(const QString& path) {
  const auto text = readTextFile(path);
  return text ? ProfileDocument::parse(*text) : ProfileDocument();
}

// Desktop ids listed for the type under a section of the given files, in order.
QStringList listedApplications(const QStringList& files, const QString& section, const QString& mimeType) {
  QStringList result;
  for (const QString& file : files) {
    // A file without the section or the key adds nothing; the ids of all files are chained in file
    // order, and duplicates are kept.
    const auto value = readDocument(file).value(section, mimeType);
    if (!value) continue;
    // "a.desktop;b.desktop;" gives two ids, because the empty part after the last ";" is skipped.
    for (const QString& id : value->split(QLatin1Char(';'), Qt::SkipEmptyParts)) result << id.trimmed();
  }
  return result;
}

// "org.example.App.desktop" under applications/ or, with "-" for "/", in a
// subfolder of it.
QString desktopFileOf(const QString& id) {
  // In each folder the id is first tried as a plain file name, then with every "-" turned into
  // "/", so "kde-org.foo.desktop" becomes "kde/org.foo.desktop". The first folder that has either
  // form wins.
  for (const QString& folder : applicationFolders()) {
    const QString direct = QDir(folder).filePath(id);
    if (QFileInfo(direct).isFile()) return direct;
    const QString nested = QDir(folder).filePath(QString(id).replace(QLatin1Char('-'), QLatin1Char('/')));
    if (QFileInfo(nested).isFile()) return nested;
  }
  return {};
}

QStringList commandOf(const QString& desktopId, const QString& file) {
  const QString desktopFile = desktopFileOf(desktopId);
  // An id without a .desktop file gives no command, so commandForTypes goes on to the next
  // candidate.
  if (desktopFile.isEmpty()) return {};
  const ProfileDocument entry = readDocument(desktopFile);
  const QString group = QStringLiteral("Desktop Entry");
  // An entry marked Hidden=true counts as absent. Only the exact text "true" hides it.
  if (entry.value(group, QStringLiteral("Hidden")).value_or(QString()) == u"true") return {};
  // A missing Exec key gives an empty value, for which execArguments returns no arguments.
  return execArguments(entry.value(group, QStringLiteral("Exec")).value_or(QString()), file);
}

QStringList mimeTypesOf(const QString& file) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
  // The exact type comes before its ancestors, so an application for the specific type is
  // preferred over one for a parent type.
  QStringList result{type.name()};
  result << type.allAncestors();
  return result;
}

}  // namespace

QStringList execArguments(const QString& exec, const QString& file) {
  QStringList words;
  QString word;
  bool inWord = false, quoted = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (quoted) {
      if (c == u'"') {
        quoted = false;
      } else if (c == u'\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else {
        word += c;
      }
    } else if (c == u'"') {
      quoted = inWord = true;
    } else if (c.isSpace()) {
      if (inWord) words << word;
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) return {};
  if (inWord) words << word;

  QStringList arguments;
  bool filePlaced = false;
  for (const QString& w : std::as_const(words)) {
    // Only a word that is nothing but the code is replaced. "--file=%f" stays as text, apart from
    // "%%" becoming "%".
    if (w == u"%f" || w == u"%F" || w == u"%u" || w == u"%U") {
      arguments << (w.endsWith(u'u', Qt::CaseInsensitive) ? QUrl::fromLocalFile(file).toString() : file);
      filePlaced = true;
    } else if (w.size() == 2 && w[0] == u'%' && w[1] != u'%') {
      continue;  // %i, %c, %k and the deprecated codes
    } else {
      arguments << QString(w).replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
  }
  // An Exec made only of dropped codes yields no program to start.
  if (arguments.isEmpty()) return {};
  // When no code placed the file, it is appended as the last argument.
  if (!filePlaced) arguments << file;
  return arguments;
}

namespace {

// The order of types outranks the order of files: every list and cache is searched for the first
// type before the second type is tried. For each type, the defaults from mimeapps.list come before
// the ids from the caches.
QStringList commandForTypes(const QStringList& types, const QString& file) {
  QStringList lists;
  for (const QString& folder : configFolders()) lists << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
  for (const QString& folder : applicationFolders()) lists << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
  QStringList caches;
  for (const QString& folder : applicationFolders()) caches << QDir(folder).filePath(QStringLiteral("mimeinfo.cache"));

  for (const QString& type : types) {
    QStringList candidates = listedApplications(lists, QStringLiteral("Default Applications"), type);
    candidates << listedApplications(caches, QStringLiteral("MIME Cache"), type);
    for (const QString& id : std::as_const(candidates)) {
      const QStringList command = commandOf(id, file);
      // The first id whose .desktop file exists, is not hidden and has a usable Exec decides; any
      // other id is skipped.
      if (!command.isEmpty()) return command;
    }
  }
  return {};
}

}  // namespace

QStringList associatedCommand(const QString& file) { return commandForTypes(mimeTypesOf(file), file); }

QStringList textEditorCommand(const QString& file) {
  // Always asks for text/plain, whatever the file's own type, so that any file opens as text.
  const QStringList command = commandForTypes({QStringLiteral("text/plain")}, file);
  return command.isEmpty() ? terminalEditorCommand(file) : command;
}

QStringList terminalEditorCommand(const QString& file) {
  QString editor = qEnvironmentVariable("VISUAL");
  // A value of only spaces counts as unset.
  if (editor.trimmed().isEmpty()) editor = qEnvironmentVariable("EDITOR");
  if (editor.trimmed().isEmpty()) return {};
  // Uses x-terminal-emulator when it is found on the PATH, otherwise xterm.
  const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator")).isEmpty()
                               ? QStringLiteral("xterm")
                               : QStringLiteral("x-terminal-emulator");
  QStringList command{terminal, QStringLiteral("-e")};
  // The editor value is split at spaces: EDITOR="vim -p" and the file /a give xterm -e vim -p /a.
  command << editor.split(QLatin1Char(' '), Qt::SkipEmptyParts) << file;
  return command;
}

}  // namespace tarvix
