#include "engine/instance/ScriptFileText.h"

#include <QFileInfo>

#include "base/TextFile.h"

namespace tarvix::engine {

namespace {

const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

}  // namespace

std::optional<ScriptFileText> ScriptFileText::read(const QString& path) {
  if (!QFileInfo(path).isFile()) return std::nullopt;
  const auto bytes = readFileBytes(path);
  if (!bytes) return std::nullopt;
  ScriptFileText file;
  QString text = decodeText(*bytes);
  // The first line end decides; a file without any keeps the default.
  const qsizetype newline = text.indexOf(u'\n');
  if (newline >= 0) file.lineEnd = newline > 0 && text[newline - 1] == u'\r' ? QStringLiteral("\r\n") : QStringLiteral("\n");
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  file.text = std::move(text);
  file.byteOrderMark = bytes->startsWith(kUtf8Mark);
  file.exact = file.bytes() == *bytes;
  if (!file.exact) file.inexactOriginal = *bytes;
  return file;
}

QByteArray ScriptFileText::bytes() const {
  QString out = text;
  if (lineEnd != u"\n") out.replace(u'\n', lineEnd);
  return byteOrderMark ? kUtf8Mark + encodeText(out) : encodeText(out);
}

bool ScriptFileText::write(const QString& path) const { return writeBytes(path, bytes()); }

bool ScriptFileText::writeBytes(const QString& path, const QByteArray& bytes) {
  // A file that already holds exactly these bytes is left alone, so an
  // unchanged script costs a read, not a synced rewrite.
  if (QFileInfo(path).isFile() && readFileBytes(path) == bytes) return true;
  return writeFileAtomic(path, bytes);
}

}  // namespace tarvix::engine
