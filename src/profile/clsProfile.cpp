/*
 * Reads and writes one sectioned key-value file through a ProfileFile that is shared by every
 * clsProfile naming the same path, so reads go to its cached document and writes go through its
 * update or replace. Integer reads parse only the value's leading number, and a section is deleted
 * only when it exists. The default constructor names the settings file beside the executable, and
 * the destructor flushes the shared file.
 */
#include "profile/clsProfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <limits>

#include "base/ProgramFolder.h"
#include "profile/ProfileFile.h"

namespace tarvix {
namespace {

// Optional sign and decimal digits at the start; saturates instead of
// overflowing.
int leadingNumber(QStringView text) {
  // Leading blanks stop the scan at once: " 12" and "" both give 0, as does a lone sign. "-12abc"
  // gives -12.
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  qint64 magnitude = 0;
  // This is one past INT_MAX, so the magnitude never overflows qint64, and "-2147483648" can still
  // reach INT_MIN.
  constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // An example of saturation: "99999999999" stops growing at 2147483648, and the clamp below
    // turns that into INT_MAX, or into INT_MIN when the text carries a minus sign.
    magnitude = std::min(kLimit, magnitude * 10 + (text[i].unicode() - u'0'));
  }
  const qint64 signedValue = negative ? -magnitude : magnitude;
  return static_cast<int>(std::clamp<qint64>(signedValue, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max()));
}

QString defaultFileName() {
  return ProgramFolder() + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
         QStringLiteral(".ini");
}

}  // namespace

clsProfile::clsProfile() : clsProfile(defaultFileName()) {}

clsProfile::clsProfile(const QString& fileName) { setFileName(fileName); }

clsProfile::~clsProfile() { Flush(); }

void clsProfile::setFileName(const QString& fileName) {
  fileName_ = fileName;
  // forPath hands back the same instance for the same clean absolute path, so two profiles on one
  // file share a single cache and each sees the other's writes.
  file_ = ProfileFile::forPath(fileName);
}

QString clsProfile::GetString(const QString& section, const QString& key,
                              const QString& defaultValue) const {
  return file_->document().value(section, key).value_or(defaultValue);
}

int clsProfile::GetInt(const QString& section, const QString& key, int defaultValue) const {
  const auto value = file_->document().value(section, key);
  return value ? leadingNumber(*value) : defaultValue;
}

QStringList clsProfile::GetSectNames() const { return file_->document().sectionNames(); }

bool clsProfile::WriteString(const QString& section, const QString& key, const QString& value) {
  return file_->update([&](ProfileDocument& document) { return document.setValue(section, key, value); });
}

bool clsProfile::DeleteSection(const QString& section) {
  // A missing section needs no change, so no update runs and the file is not rewritten.
  if (!file_->document().hasSection(section)) return true;
  return file_->update([&](ProfileDocument& document) { return document.removeSection(section); });
}

bool clsProfile::WriteDocument(const ProfileDocument& document, const QString& stagingPath) {
  return file_->replace(document, stagingPath);
}

void clsProfile::Flush() { file_->flush(); }

}  // namespace tarvix
