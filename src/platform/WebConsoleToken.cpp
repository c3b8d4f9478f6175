/*
 * Loads the console token, or makes and stores a new one. A stored token is used only when the
 * file is a regular file owned by this user, has no group or other permission bits, and holds
 * exactly 32 lowercase hex digits. Otherwise 16 bytes from the system random source are
 * hex-encoded and written through a 0600 staging file that is renamed over the target. Any failure
 * leaves the value empty with errorText set, and matches then refuses every guess.
 */
#include "platform/WebConsoleToken.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/TextFile.h"

namespace tarvix {

namespace {

constexpr int kTokenBytes = 16;

bool isToken(const QByteArray& text) {
  // 16 bytes give 32 hex characters; only lowercase is accepted, the form toHex produces.
  if (text.size() != kTokenBytes * 2) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool ownerOnly(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
  // (st_mode & 077) == 0 means neither group nor others have any permission bit.
  return S_ISREG(info.st_mode) && (info.st_mode & 077) == 0 && info.st_uid == ::getuid();
}

// Writes the text to a new file of mode 0600 beside the target and renames
// it over the target, so the token is never readable by others, not even
// for a moment.
bool writePrivate(const QString& path, const QByteArray& text, QString* error) {
  const QByteArray target = QFile::encodeName(path);
  const QByteArray staging = target + ".new";
  ::unlink(staging.constData());
  // The leftover staging file was just unlinked, so O_EXCL can succeed and open never reuses a
  // file already there.
  const int fd = ::open(staging.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  const bool written = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size() && ::fsync(fd) == 0;
  // close may overwrite errno, so the cause of a failed write or fsync is kept; a failed rename
  // reports its own errno.
  const int savedErrno = errno;
  ::close(fd);
  if (!written || ::rename(staging.constData(), target.constData()) != 0) {
    *error = QString::fromLocal8Bit(std::strerror(written ? errno : savedErrno));
    ::unlink(staging.constData());
    return false;
  }
  return true;
}

}  // namespace

bool sameSecret(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // Every byte pair is XORed into one accumulator with no early exit, so the loop runs the full
  // length whatever matches.
  for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

QString WebConsoleToken::defaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Tarvix/web-console.token");
}

QByteArray WebConsoleToken::randomHex(int bytes) {
  QByteArray raw(bytes, Qt::Uninitialized);
  QRandomGenerator::system()->generate(raw.begin(), raw.end());
  return raw.toHex();
}

WebConsoleToken WebConsoleToken::loadOrCreate(const QString& path) {
  WebConsoleToken token;
  if (ownerOnly(path)) {
    if (const auto bytes = readFileBytes(path, nullptr, 256)) {
      // Trimming removes the newline that writePrivate appends after the token.
      const QByteArray text = bytes->trimmed();
      if (isToken(text)) {
        token.value_ = text;
        return token;
      }
    }
  }
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    // When the folder cannot be made, the error text is only that folder's path.
    token.error_ = QFileInfo(path).absolutePath();
    return token;
  }
  const QByteArray fresh = randomHex(kTokenBytes);
  QString error;
  if (!writePrivate(path, fresh + '\n', &error)) {
    token.error_ = path + QStringLiteral(": ") + error;
    return token;
  }
  token.value_ = fresh;
  return token;
}

bool WebConsoleToken::matches(const QByteArray& guess) const { return !value_.isEmpty() && sameSecret(value_, guess); }

}  // namespace tarvix
