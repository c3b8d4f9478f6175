// The bank's start-up: the first copy of the master, the version check and
// the upgrade that carries the user's own categories into a newer master.

#include <QFile>
#include <cstdio>

#include "bank/BankVersion.h"
#include "bank/JetSql.h"
#include "bank/ProgramBank.h"
#include "bank/ProgramTable.h"
#include "base/Clock.h"
#include "base/PromptService.h"
#include "lang/modLocale.h"

namespace tarvix {
namespace {

constexpr int kStartupFailed = 23000;

const QString kVersionSql = QStringLiteral("SELECT item_value FROM info WHERE item_name='version'");

std::optional<float> versionOf(BankConnection& bank) {
  auto rows = bank.Run(kVersionSql);
  if (!rows) return std::nullopt;
  return rows->next() ? BankVersionOf(rows->value(0).toString()) : 0.0f;
}

// Copies a file and makes the copy the user's to write, even when the
// original (an installed master) is read-only.
bool copyWritable(const QString& from, const QString& to) {
  QFile::remove(to);
  if (!QFile::copy(from, to)) return false;
  return QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
}

struct CategoryRow {
  QVariant guid, locked, name, attribute, reserve;
};

std::optional<std::vector<CategoryRow>> categoriesOf(BankConnection& bank) {
  auto rows = bank.Run(QStringLiteral("SELECT * FROM category ORDER BY cat_id"));
  if (!rows) return std::nullopt;
  std::vector<CategoryRow> categories;
  while (rows->next()) {
    const auto field = [&](const char* name) { return rows->value(QString::fromLatin1(name)); };
    categories.push_back({field("cat_guid"), field("locked"), field("name"), field("attribute"), field("reserve")});
  }
  return categories;
}

// Renames over an existing file in one step.
bool replaceFile(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool copyPrograms(BankConnection& from, BankConnection& to, const QString& guid) {
  const QString columns = QStringLiteral("source,locked,version,title,readme,attribute,reserve");
  auto rows = from.Run(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + BracketName(guid) +
                       QStringLiteral(" ORDER BY prg_id"));
  if (!rows) return false;
  const QString insert =
      QStringLiteral("INSERT INTO ") + BracketName(guid) + u'(' + columns + QStringLiteral(") VALUES(?,?,?,?,?,?,?)");
  while (rows->next()) {
    QVariantList values;
    for (int column = 0; column < 7; ++column) values.append(rows->value(column));
    if (!to.Run(insert, values)) return false;
  }
  return true;
}

bool carryUserCategories(BankConnection& backup, BankConnection& fresh) {
  const auto categories = categoriesOf(backup);
  if (!categories) return false;
  for (const CategoryRow& category : *categories) {
    const QString guid = category.guid.toString();
    {
      auto shipped = fresh.Run(QStringLiteral("SELECT * FROM category WHERE cat_guid=?"), {guid});
      if (!shipped) return false;
      if (shipped->next()) continue;
    }
    const QVariantList values{guid, FlagOf(category.locked), category.name.toString(),
                              category.attribute.isNull() ? QVariant(0) : category.attribute,
                              category.reserve.toString()};
    if (!fresh.Run(QStringLiteral("INSERT INTO category(cat_guid,locked,name,attribute,reserve) VALUES(?,?,?,?,?)"),
                   values) ||
        !fresh.Run(CreateProgramTableSql(guid)) || !copyPrograms(backup, fresh, guid))
      return false;
  }
  return true;
}

}  // namespace

bool ProgramBank::InitBank() {
  const auto failed = [] {
    prompts().messageBox(LStr(kStartupFailed), MsgBox::Exclamation, applicationTitle());
    return false;
  };
  const bool fresh = !QFile::exists(files_.user);
  if (fresh && !(copyWritable(files_.master, files_.staging()) && replaceFile(files_.staging(), files_.user)))
    return failed();
  if (!user_.Open(files_.user)) return failed();
  if (fresh) return true;
  if (!master_.Open(files_.master)) return failed();
  const std::optional<float> masterVersion = versionOf(master_);
  const std::optional<float> userVersion = masterVersion ? versionOf(user_) : std::nullopt;
  if (!userVersion) return failed();
  if (*masterVersion <= *userVersion) return true;
  return upgrade() || failed();
}

// The new user bank is built beside the old one from a copy of the master
// and then renamed over it in one step, so a crash at any point leaves
// either the old user bank or the new one, never a bank without the user's
// categories. The backup is a copy the upgrade reads from; it goes once the
// new bank is in place.
bool ProgramBank::upgrade() {
  CloseConnections();
  const QString backupPath = files_.backup(clock().now());
  if (!copyWritable(files_.user, backupPath)) return false;
  bool built = copyWritable(files_.master, files_.staging());
  if (built) {
    BankConnection backup;
    BankConnection fresh;
    built = backup.Open(backupPath) && fresh.Open(files_.staging()) &&
            fresh.InTransaction([&] { return carryUserCategories(backup, fresh); });
  }
  if (!built || !replaceFile(files_.staging(), files_.user)) {
    QFile::remove(files_.staging());
    QFile::remove(backupPath);
    user_.Open(files_.user);
    return false;
  }
  return QFile::remove(backupPath) && user_.Open(files_.user);
}

}  // namespace tarvix
