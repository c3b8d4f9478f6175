#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarvix::engine {

// The text of a script file as the editor holds it (lines joined by "\n")
// and the line end the file used, so that saving writes the same line ends
// back. Reading takes UTF-8 (a BOM allowed and kept) or the legacy code page
// for bytes that are not UTF-8; writing is UTF-8.
struct ScriptFileText {
  QString text;
  QString lineEnd = QStringLiteral("\n");  // new scripts get the line end of this system
  bool byteOrderMark = false;
  // Whether bytes() gives back exactly what was read. A binary file, a
  // legacy code page or mixed line ends would be changed by writing the text.
  bool exact = true;
  QByteArray inexactOriginal;  // the bytes read, kept only when not exact

  // std::nullopt when the file cannot be read.
  static std::optional<ScriptFileText> read(const QString& path);
  // The file's bytes for the text.
  QByteArray bytes() const;
  // Atomic replace (nothing is written when the file already holds the same
  // bytes); false leaves the old file as it was.
  bool write(const QString& path) const;
  static bool writeBytes(const QString& path, const QByteArray& bytes);
};

}  // namespace tarvix::engine
