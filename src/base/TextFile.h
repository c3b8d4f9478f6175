#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarvix {

// Files that may come from Windows machines: read as UTF-16 when they start
// with its byte-order mark (little or big endian), else as UTF-8 (a BOM is
// allowed); a line that is not valid UTF-8 is taken as the legacy code page
// of the interface language (Shift_JIS for Japanese, Windows-1252
// otherwise), line by line, so one stray byte changes only its own line.
// Written text is always UTF-8 without BOM.

// Language id whose legacy code page decodes non-UTF-8 bytes (1041 Japanese,
// anything else Windows-1252). Set once the interface language is chosen.
void setLegacyCodePageLanguage(int languageId);
int legacyCodePageLanguage();

// *exact (when given) is false when some bytes fitted no encoding and were
// replaced: writing such a text back would lose what they held.
QString decodeText(const QByteArray& bytes, bool* exact = nullptr);
QByteArray encodeText(const QString& text);

// The most a file named by a project or a script is read into memory by
// default: more is refused before any of it is read.
inline constexpr qint64 kFileReadLimit = qint64(256) << 20;

// Why a read was refused, for callers that word their own message.
enum class ReadFailure { None, System, NotRegularFile, TooLarge };

// Whole file, or std::nullopt when it cannot be opened or read. Only a
// regular file is read: a device or a pipe (which could feed bytes without
// end, or none ever) is refused without waiting on it, and so is a file of
// more than `limit` bytes. When given, *error receives a description of a
// failure and *failure its kind.
std::optional<QByteArray> readFileBytes(const QString& path, QString* error = nullptr,
                                        qint64 limit = kFileReadLimit, ReadFailure* failure = nullptr);
std::optional<QString> readTextFile(const QString& path, QString* error = nullptr);

enum class Durability {
  SyncNow,   // on disk before the call returns
  Deferred,  // left to the system, or to a later syncFileToDisk()
};

// Replaces the file atomically: writes a temporary file beside it, flushes it
// and renames it over the target, so readers see the old or the new contents,
// never a part. False leaves the old file as it was; when given, *error
// receives the system's description of the failure and *errorCode its
// number (errno: ENOSPC for a full disk). A target that is not a regular
// file (a device, a pipe) is written in place instead: renaming over it
// would replace the device with a file.
bool writeFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                     Durability durability = Durability::SyncNow, int* errorCode = nullptr);

// Writes the bytes into the file itself, replacing its contents or at its
// end, checking every write. Appending to a regular file that fails part way
// cuts the file back to its old length, so it keeps what it held before.
enum class InPlace { Replace, Append };
bool writeFileInPlace(const QString& path, const QByteArray& bytes, InPlace how, QString* error = nullptr,
                      int* errorCode = nullptr);

// Whether the path names something that exists and is not a regular file or
// a folder (a device, a pipe, a socket), following symbolic links.
bool isSpecialFile(const QString& path);

// Replaces the file through a staging file of a known name (for example the
// path and ".tmp"): writes and syncs the staging file, then renames it over
// the target, so the target holds the old or the new contents at every
// moment, also after a crash. On failure the staging file is removed and the
// target stays as it was.
bool writeFileThrough(const QString& path, const QString& stagingPath, const QByteArray& bytes,
                      QString* error = nullptr);

// Asks the system to write the file's cached contents to disk now.
bool syncFileToDisk(const QString& path);
bool writeTextFileAtomic(const QString& path, const QString& text);

}  // namespace tarvix
