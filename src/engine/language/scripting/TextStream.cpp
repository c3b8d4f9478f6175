/*
 * Implements the script TextStream. In reading mode, open loads and decodes the whole file into
 * text_, and reads advance pos_ through it. In writing mode, text_ collects everything written,
 * and flush replaces the file with all of it on Close or destruction. In appending mode, each put
 * flushes at once and clears the buffer. Reads and writes both pass their text through advanceOver
 * to keep line_ and column_, and once closed_ is set every read or write raises BadFileMode.
 */
#include "engine/language/scripting/TextStream.h"

#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "base/TextFile.h"
#include "dispatch/MemoryBudget.h"
#include "engine/language/Execution.h"
#include "engine/language/Runtime.h"
#include "engine/language/scripting/FilePaths.h"

namespace tarvix::scripting {
namespace {

// The script error for a failed write: 61 for a full disk, 70 when the
// file may not be written, 57 for any other failure of the device.
[[noreturn]] void raiseWriteError(int code) {
  // Each raiseError leaves the function, so no case falls through to the next one.
  switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: raiseError(ErrorNumber::DiskFull);
    case EACCES:
    case EPERM:
    case EROFS: raiseError(ErrorNumber::PermissionDenied);
    default: raiseError(ErrorNumber::DeviceIOError);
  }
}

}  // namespace

void reportLostWrite(const QString& message) {
  // Prefers the running script's output callback when one is set.
  if (script::Execution* running = script::Execution::current(); running && running->runtime().output) {
    running->runtime().output(message);
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Built once, on the first call, and shared by all streams.
const MemberTable<TextStream>& TextStream::table() {
  static const auto t = MemberTable<TextStream>(u"TextStream")
                            .method(u"ReadLine", &TextStream::readLine)
                            .method(u"ReadAll", &TextStream::readAll)
                            .method(u"Read", &TextStream::read, 1, 1)
                            .method(u"Skip", &TextStream::skip, 1, 1)
                            .method(u"SkipLine", &TextStream::skipLine)
                            .get(u"AtEndOfStream", &TextStream::atEndOfStream)
                            .get(u"AtEndOfLine", &TextStream::atEndOfLine)
                            .method(u"Write", &TextStream::write, 1, 1)
                            .method(u"WriteLine", &TextStream::writeLine, 0, 1)
                            .method(u"WriteBlankLines", &TextStream::writeBlankLines, 1, 1)
                            .get(u"Line", &TextStream::line)
                            .get(u"Column", &TextStream::column)
                            .method(u"Close", &TextStream::close);
  return t;
}

TextStream::TextStream(QString path, IoMode mode, TextFormat format)
    : path_(std::move(path)), mode_(mode), format_(format) {}

// No exception may leave a destructor. flush does nothing for a closed or reading stream, so only
// unclosed writers can reach the catch.
TextStream::~TextStream() {
  try {
    flush();
  } catch (const AutomationError& e) {
    // Nobody can catch it any more: tell the user where the script's own
    // output goes.
    reportLostWrite(QStringLiteral("%1: error %2: %3").arg(path_).arg(e.number()).arg(e.description()));
  }
}

Ref<TextStream> TextStream::open(const QString& path, IoMode mode, bool create, TextFormat format) {
  const QFileInfo info(path);
  if (info.isDir()) raiseError(ErrorNumber::PermissionDenied);
  const bool exists = info.exists();
  if (!exists && !info.dir().exists()) raiseError(ErrorNumber::PathNotFound);
  // Checked before the create flag, so a folder the user may not search reports PermissionDenied
  // rather than FileNotFound.
  if (!exists && accessDenied(path)) raiseError(ErrorNumber::PermissionDenied);
  if (!exists && !create) raiseError(ErrorNumber::FileNotFound);

  Ref<TextStream> stream(new TextStream(path, mode, format));
  if (mode == IoMode::Reading) {
    if (exists) {
      // A file whose text would not fit the memory budget is refused before
      // any of it is read.
      ReadFailure failure = ReadFailure::None;
      // The file is read in full, with half of the memory budget as the byte limit.
      const std::optional<QByteArray> bytes = readFileBytes(path, nullptr, memoryBudget() / 2, &failure);
      // Any read failure other than size is reported as PermissionDenied.
      if (!bytes) raiseError(failure == ReadFailure::TooLarge ? ErrorNumber::OutOfMemory : ErrorNumber::PermissionDenied);
      stream->text_ = decodeText(*bytes);
    }
    // A missing file opened for reading with create set gives an empty stream whose AtEndOfStream
    // is true at once.
    return stream;
  }
  if (!exists) {
    // The file exists from now on; its text is written on Close.
    QFile file(path);
    // Opening write-only creates the empty file, so it shows up even if the script never closes
    // the stream.
    if (!file.open(QIODevice::WriteOnly)) raiseError(ErrorNumber::PermissionDenied);
  } else if (!info.isWritable()) {
    raiseError(ErrorNumber::PermissionDenied);
  } else if (mode == IoMode::Appending && info.isFile()) {
    // Appending keeps the file's own encoding when it is UTF-16.
    QFile file(path);
    // Only the little-endian BOM is detected; a file without it keeps the format passed in.
    if (file.open(QIODevice::ReadOnly) && file.read(2) == QByteArray("\xFF\xFE")) stream->format_ = TextFormat::Unicode;
  }
  return stream;
}

QByteArray TextStream::encoded(const QString& text, bool startOfFile) const {
  if (format_ == TextFormat::Unicode) {
    const QByteArray bytes = QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    // The BOM goes only at the very start: always for a full rewrite, and for appending only while
    // the file is still empty.
    return startOfFile ? QByteArray("\xFF\xFE") + bytes : bytes;
  }
  return encodeText(text);
}

void TextStream::flush() {
  if (closed_ || mode_ == IoMode::Reading) return;
  int code = 0;
  if (mode_ == IoMode::Writing) {
    // text_ is not cleared in writing mode, so each flush rewrites the file with everything
    // written so far.
    if (!writeFileAtomic(path_, encoded(text_, true), nullptr, Durability::SyncNow, &code)) raiseWriteError(code);
    return;
  }
  if (text_.isEmpty()) return;
  // Example: the first Write to an empty file in Unicode format gets FF FE in front; later ones do
  // not.
  const QByteArray bytes = encoded(text_, QFileInfo(path_).size() == 0);
  // Cleared before the write, so text that failed is dropped and the destructor does not retry it.
  text_.clear();
  if (!writeFileInPlace(path_, bytes, InPlace::Append, nullptr, &code)) raiseWriteError(code);
}

void TextStream::requireReading() const {
  if (closed_ || mode_ != IoMode::Reading) raiseError(ErrorNumber::BadFileMode);
}

void TextStream::requireWriting() const {
  if (closed_ || mode_ == IoMode::Reading) raiseError(ErrorNumber::BadFileMode);
}

// Line and Column follow the text read or written; CR LF counts as one end.
void TextStream::advanceOver(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) {
      ++line_;
      column_ = 1;
    } else if (text[i] != u'\r') {
      ++column_;
    }
  }
}

void TextStream::put(const QString& text) {
  requireWriting();
  text_ += text;
  advanceOver(text);
  // Appending writes through, so that each Write reports its own failure.
  if (mode_ == IoMode::Appending) flush();
}

Variant TextStream::readLine(Call&) {
  requireReading();
  // Raises at the end of the text, even though the last line may have been empty.
  if (pos_ >= text_.size()) raiseError(ErrorNumber::InputPastEndOfFile);
  qsizetype end = pos_;
  while (end < text_.size() && text_[end] != u'\n' && text_[end] != u'\r') ++end;
  const QString result = text_.mid(pos_, end - pos_);
  qsizetype next = end;
  if (next < text_.size() && text_[next] == u'\r') ++next;
  // Consumes CR LF, a lone LF or a lone CR as one end. In "a\r\rb" the second CR is left, so the
  // next ReadLine returns an empty line.
  if (next < text_.size() && text_[next] == u'\n' && (next == end || text_[end] == u'\r')) ++next;
  advanceOver(QStringView(text_).mid(pos_, next - pos_));
  pos_ = next;
  return Variant(result);
}

Variant TextStream::readAll(Call&) {
  requireReading();
  if (pos_ >= text_.size()) raiseError(ErrorNumber::InputPastEndOfFile);
  const QString result = text_.mid(pos_);
  advanceOver(result);
  pos_ = text_.size();
  return Variant(result);
}

Variant TextStream::read(Call& c) {
  requireReading();
  // A negative count is refused. Zero returns an empty string even at the end of the text.
  const std::int32_t n = c.arg(0).toLong();
  if (n < 0) raiseError(ErrorNumber::InvalidProcedureCall);
  if (pos_ >= text_.size() && n > 0) raiseError(ErrorNumber::InputPastEndOfFile);
  // mid clamps, so fewer characters come back near the end.
  const QString result = text_.mid(pos_, n);
  advanceOver(result);
  pos_ += result.size();
  return Variant(result);
}

Variant TextStream::skip(Call& c) {
  // Skip and SkipLine go through read and readLine, so they raise the same errors.
  read(c);
  return {};
}

Variant TextStream::skipLine(Call& c) {
  readLine(c);
  return {};
}

Variant TextStream::atEndOfStream(Call&) {
  requireReading();
  return Variant(pos_ >= text_.size());
}

Variant TextStream::atEndOfLine(Call&) {
  requireReading();
  // The end of the text also counts as the end of a line.
  return Variant(pos_ >= text_.size() || text_[pos_] == u'\r' || text_[pos_] == u'\n');
}

Variant TextStream::write(Call& c) {
  put(c.arg(0).toString());
  return {};
}

Variant TextStream::writeLine(Call& c) {
  // Without an argument, only the CR LF is written.
  put((c.has(0) ? c.arg(0).toString() : QString()) + QStringLiteral("\r\n"));
  return {};
}

Variant TextStream::writeBlankLines(Call& c) {
  const std::int32_t n = c.arg(0).toLong();
  if (n < 0) raiseError(ErrorNumber::InvalidProcedureCall);
  // A count of 0 adds nothing; in appending mode the flush then returns at once because the buffer
  // is empty.
  put(QStringLiteral("\r\n").repeated(n));
  return {};
}

Variant TextStream::line(Call&) { return Variant(line_); }
Variant TextStream::column(Call&) { return Variant(column_); }

Variant TextStream::close(Call&) {
  // A second Close does nothing.
  if (closed_) return {};
  // The guard marks the stream closed and drops its text even when flush raises. The script sees
  // the error once, and the destructor does not write again.
  struct Close {
    TextStream& stream;
    ~Close() {
      stream.closed_ = true;
      stream.text_.clear();
    }
  } close{*this};
  flush();
  return {};
}

}  // namespace tarvix::scripting
