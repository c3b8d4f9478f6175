/*
 * Builds the detail text for a project that failed to open: the path with native separators, a
 * newline, then a localized reason text. The reason is chosen by probing the file, checking in
 * order whether it is missing, a folder or unopenable for reading. A file that opens for reading
 * gets the last text.
 */
#include "project/OpenFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "lang/modLocale.h"

namespace tarvix {

namespace {

constexpr int kMissingText = 25030;
constexpr int kFolderText = 25031;
constexpr int kUnreadableText = 25032;
constexpr int kNotLoadedText = 25033;

int reasonText(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists()) return kMissingText;
  if (file.isDir()) return kFolderText;
  QFile probe(path);
  if (!probe.open(QIODevice::ReadOnly)) return kUnreadableText;
  return kNotLoadedText;
}

}  // namespace

QString OpenFailureDetails(const QString& path) {
  return QDir::toNativeSeparators(path) + u'\n' + LStr(reasonText(path));
}

}  // namespace tarvix
