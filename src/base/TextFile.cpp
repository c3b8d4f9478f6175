/*
 * Reads and writes whole files through POSIX calls, decoding bytes by byte-order mark, then as
 * UTF-8, then with the legacy code page chosen by the file-level language setting. readFileBytes
 * checks the descriptor's type and size before reading and lets its buffer grow to one byte past
 * the limit. Writes take one of three paths: writeFileAtomic fills a hidden temporary file beside
 * the target and renames it over the target; writeFileThrough does the same through a staging file
 * of a given name, written by writeFileInPlace; writeFileInPlace writes the descriptor directly,
 * and writeFileAtomic uses it for devices and pipes. Both renaming paths give the new file the old
 * one's permissions.
 */
#include "base/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QStringDecoder>

namespace tarvix {
namespace {

// Only 1041 selects Shift_JIS, so this default decodes with Windows-1252.
int legacyLanguage = 1033;

// A replaced file keeps its permissions; a new one gets the usual ones.
mode_t permissionsFor(const QString& target) {
  struct stat info {};
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits.
  if (::stat(QFile::encodeName(target).constData(), &info) == 0) return info.st_mode & 07777;
  // The umask can be read only by setting it, so it is set to 0 and put back at once; a mask of
  // 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

const char* legacyCodecName() { return legacyLanguage == 1041 ? "Shift_JIS" : "windows-1252"; }

}  // namespace

void setLegacyCodePageLanguage(int languageId) { legacyLanguage = languageId; }
int legacyCodePageLanguage() { return legacyLanguage; }

QString decodeText(const QByteArray& bytes, bool* exact) {
  QByteArrayView view(bytes);
  bool ok = true;
  QString text;
  if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
    QStringDecoder utf16(view[0] == '\xFF' ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
    text = utf16.decode(view.sliced(2));
    // An odd total length leaves half a code unit, so the text is not exact even when the decoder
    // reports no error.
    ok = !utf16.hasError() && view.size() % 2 == 0;
  } else {
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(view);
    // Only when the whole text fails as UTF-8 is it decoded again line by line, so the lines that
    // are valid UTF-8 still decode as UTF-8.
    if (utf8.hasError()) {
      text.clear();
      QStringDecoder legacy(legacyCodecName(), QStringDecoder::Flag::Stateless);
      // Line by line: LF never occurs inside a character of either code page.
      for (qsizetype start = 0; start < view.size();) {
        qsizetype end = view.indexOf('\n', start);
        // Each line keeps its LF; a last line without one runs to the end of the bytes.
        end = end < 0 ? view.size() : end + 1;
        const QByteArrayView line = view.sliced(start, end - start);
        QStringDecoder lineUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = lineUtf8.decode(line);
        if (lineUtf8.hasError()) {
          // When this Qt build lacks the codec, every byte is read as Latin-1, which cannot fail,
          // so exact keeps its value.
          if (legacy.isValid()) {
            decoded = legacy.decode(line);
            ok = ok && !legacy.hasError();
          } else {
            decoded = QString::fromLatin1(line);
          }
        }
        text += decoded;
        start = end;
      }
    }
  }
  if (exact) *exact = ok;
  return text;
}

QByteArray encodeText(const QString& text) { return text.toUtf8(); }

std::optional<QByteArray> readFileBytes(const QString& path, QString* error, qint64 limit, ReadFailure* failure) {
  auto fail = [&](ReadFailure why, const QString& description) -> std::optional<QByteArray> {
    if (error) *error = description;
    if (failure) *failure = why;
    return std::nullopt;
  };
  // Non-blocking, so that opening a pipe with no writer returns at once.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // errno is turned into text here, before any other call can change it.
  if (fd < 0) return fail(ReadFailure::System, qt_error_string(errno));
  struct Closer {
    int fd;
    // Closes the descriptor on every return path below.
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(ReadFailure::System, qt_error_string(errno));
  if (!S_ISREG(info.st_mode)) {
    return fail(ReadFailure::NotRegularFile,
                S_ISDIR(info.st_mode) ? qt_error_string(EISDIR) : QStringLiteral("Not a regular file"));
  }
  // A file already over the limit is refused before any byte is read.
  if (info.st_size > limit) return fail(ReadFailure::TooLarge, qt_error_string(EFBIG));
  // The size may change while reading (or be unknown, as in /proc): read up
  // to one byte past the limit to tell a file that grew too large.
  QByteArray bytes;
  bytes.resize(qsizetype(info.st_size));
  qsizetype done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > limit) return fail(ReadFailure::TooLarge, qt_error_string(EFBIG));
      // Grows by half the bytes read so far, at least 64 KiB, capped at limit + 1: with 0 bytes
      // read the buffer becomes 65536 bytes. Once it is full at limit + 1 bytes, the check above
      // reports TooLarge.
      bytes.resize(std::min<qint64>(done + std::max<qint64>(done / 2, 65536), limit + 1));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
    // A read of zero bytes is end of file; the unused tail of the buffer is cut off after the
    // loop.
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ReadFailure::System, qt_error_string(errno));
    }
    done += n;
  }
  bytes.truncate(done);
  if (failure) *failure = ReadFailure::None;
  return bytes;
}

std::optional<QString> readTextFile(const QString& path, QString* error) {
  auto bytes = readFileBytes(path, error);
  if (!bytes) return std::nullopt;
  return decodeText(*bytes);
}

bool writeFileAtomic(const QString& path, const QByteArray& bytes, QString* error, Durability durability,
                     int* errorCode) {
  if (isSpecialFile(path)) return writeFileInPlace(path, bytes, InPlace::Replace, error, errorCode);
  const QFileInfo info(path);
  // Replace what a symbolic link points to, not the link itself.
  const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
  const QFileInfo targetInfo(target);
  // A hidden name in the target's own folder keeps the rename on one file system, since rename
  // cannot move a file between file systems.
  QTemporaryFile temp(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                      QStringLiteral(".XXXXXX"));
  auto fail = [&](int code, const QString& reason) {
    if (error) *error = reason;
    if (errorCode) *errorCode = code;
    return false;
  };
  // On each early return QTemporaryFile removes the temporary file, so the target is left
  // untouched.
  if (!temp.open()) return fail(errno, temp.errorString());
  // flush() reports a full disk or a size limit that a buffered write hides.
  if (temp.write(bytes) != bytes.size() || !temp.flush()) return fail(errno, temp.errorString());
  if (durability == Durability::SyncNow && ::fsync(temp.handle()) != 0) return fail(errno, qt_error_string(errno));
  // Set before the rename, so the new contents never appear under other permissions.
  if (::fchmod(temp.handle(), permissionsFor(target)) != 0) return fail(errno, qt_error_string(errno));
  temp.close();
  if (::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
    return fail(errno, qt_error_string(errno));
  }
  // After the rename the temporary name no longer exists, so nothing is removed when temp is
  // destroyed.
  temp.setAutoRemove(false);
  return true;
}

bool writeFileThrough(const QString& path, const QString& stagingPath, const QByteArray& bytes, QString* error) {
  const QFileInfo info(path);
  // As in writeFileAtomic, a symbolic link keeps pointing at its target, and the target is what
  // gets replaced.
  const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
  const QByteArray staging = QFile::encodeName(stagingPath);
  ::unlink(staging.constData());  // a staging file left by a failed save, whatever it is
  int code = 0;
  if (!writeFileInPlace(stagingPath, bytes, InPlace::Replace, error, &code) ||
      ::chmod(staging.constData(), permissionsFor(target)) != 0 ||
      ::rename(staging.constData(), QFile::encodeName(target).constData()) != 0) {
    // A nonzero code means writeFileInPlace already filled *error; otherwise chmod or rename
    // failed and errno names the cause.
    if (code == 0 && error) *error = qt_error_string(errno);
    ::unlink(staging.constData());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  syncFileToDisk(QFileInfo(target).absolutePath());
  return true;
}

bool writeFileInPlace(const QString& path, const QByteArray& bytes, InPlace how, QString* error, int* errorCode) {
  // Opened non-blocking so that a pipe without a reader fails at once
  // (ENXIO) instead of waiting for one; the writes themselves block as usual.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (how == InPlace::Append ? O_APPEND : O_TRUNC);
  const int fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
  auto fail = [&](int code) {
    if (error) *error = qt_error_string(code);
    if (errorCode) *errorCode = code;
    return false;
  };
  if (fd < 0) return fail(errno);
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // Only a regular file is cut back after a failed append, to the size recorded here before
  // writing.
  const off_t oldSize = regular ? info.st_size : 0;
  int code = 0;
  // A short write continues from where it stopped and EINTR retries; the first other error ends
  // the loop.
  for (qsizetype done = 0; done < bytes.size() && code == 0;) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n > 0) done += n;
    else if (n < 0 && errno != EINTR) code = errno;
  }
  if (code != 0 && regular && how == InPlace::Append) (void)::ftruncate(fd, oldSize);
  // A close error is reported only when every write succeeded, so the first error is the one kept.
  if (::close(fd) != 0 && code == 0) code = errno;
  return code == 0 || fail(code);
}

bool isSpecialFile(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
  // stat follows symbolic links; a path that cannot be stat'ed, such as a missing one, counts as
  // not special.
  return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool syncFileToDisk(const QString& path) {
  // Opening read-only works for folders too, which is how writeFileThrough syncs the folder that
  // holds its rename.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

bool writeTextFileAtomic(const QString& path, const QString& text) {
  // Encodes as UTF-8 and replaces the file with the default durability, synced before returning.
  return writeFileAtomic(path, encodeText(text));
}

}  // namespace tarvix
