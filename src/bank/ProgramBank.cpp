/*
 * Edits the user bank through the user_ connection. Each category row names, by GUID, its own
 * program table, written in brackets; most operations first turn a CategoryRef's id and name into
 * that GUID with LookupCategoryGuid and treat an empty result as failure. Changes of more than one
 * statement run inside InTransaction. Failures show a localized warning through fail or failWith
 * and return false or nullopt, except in PasteProgram, which only returns nullopt.
 */
#include "bank/ProgramBank.h"

#include <QSqlRecord>

#include "bank/BankNames.h"
#include "bank/JetSql.h"
#include "bank/ProgramTable.h"
#include "base/PromptService.h"
#include "lang/modLocale.h"

namespace tarvix {
namespace {

constexpr int kAddProgramFailed = 21006;
constexpr int kDeleteCategoryFailed = 21007;
constexpr int kDeleteProgramFailed = 21011;
constexpr int kLockFailed = 21012;
constexpr int kRenameCategoryFailed = 21015;
constexpr int kRenameProgramFailed = 21018;
constexpr int kSaveTextFailed = 21019;
constexpr int kReadCategoriesFailed = 21030;
constexpr int kReadProgramsFailed = 21031;
constexpr int kReadTextsFailed = 21032;
constexpr int kAddCategoryFailed = 21033;

// Returns false so callers can end with done || fail(...).
bool fail(int text) {
  prompts().messageBox(LStr(text), MsgBox::Exclamation, applicationTitle());
  return false;
}

template <typename T>
std::optional<T> failWith(int text) {
  fail(text);
  return std::nullopt;
}

// Any value but Readme selects source.
QString textColumn(BankText which) {
  return which == BankText::Readme ? QStringLiteral("readme") : QStringLiteral("source");
}

QString table(const QString& guid) { return BracketName(guid); }

}  // namespace

ProgramBank::ProgramBank(BankFiles files) : files_(std::move(files)) {}

void ProgramBank::CloseConnections() {
  user_.Close();
  master_.Close();
}

std::optional<std::vector<BankCategory>> ProgramBank::ReadCategories() {
  std::vector<BankCategory> categories;
  {
    auto rows = user_.Run(QStringLiteral("SELECT cat_id,locked,name FROM category ORDER BY cat_id"));
    if (!rows) return failWith<std::vector<BankCategory>>(kReadCategoriesFailed);
    while (rows->next()) {
      // Rows with an empty name are skipped and never listed.
      if (rows->value(2).toString().isEmpty()) continue;
      categories.push_back({rows->value(0).toLongLong(), FlagOf(rows->value(1)), rows->value(2).toString(), {}});
    }
  }
  for (BankCategory& category : categories) {
    // A failure here shows ReadPrograms' own warning and then kReadCategoriesFailed, so the user
    // sees two.
    auto programs = ReadPrograms({category.id, category.name});
    if (!programs) return failWith<std::vector<BankCategory>>(kReadCategoriesFailed);
    category.programs = std::move(*programs);
  }
  return categories;
}

QString ProgramBank::LookupCategoryGuid(const CategoryRef& category) {
  // Name and id must both match, so a reference whose name has since changed finds no GUID; a
  // failed query or no row gives an empty string.
  auto rows = user_.Run(QStringLiteral("SELECT cat_guid FROM category WHERE name=? AND cat_id=?"),
                        {category.name, category.id});
  if (!rows || !rows->next()) return {};
  return rows->value(0).toString();
}

std::optional<std::vector<BankProgramRow>> ProgramBank::ReadPrograms(const CategoryRef& category) {
  const QString guid = LookupCategoryGuid(category);
  // An empty GUID is handled like a failed query: one warning and nullopt.
  auto rows = guid.isEmpty() ? std::nullopt
                             : user_.Run(QStringLiteral("SELECT prg_id,locked,title,attribute FROM ") + table(guid) +
                                         QStringLiteral(" ORDER BY prg_id"));
  if (!rows) return failWith<std::vector<BankProgramRow>>(kReadProgramsFailed);
  std::vector<BankProgramRow> programs;
  while (rows->next()) {
    if (rows->value(2).toString().isEmpty()) continue;
    programs.push_back({rows->value(0).toLongLong(), FlagOf(rows->value(1)), rows->value(2).toString()});
  }
  return programs;
}

std::optional<QString> ProgramBank::ReadTexts(const CategoryRef& category, qint64 program, BankText which) {
  const QString guid = LookupCategoryGuid(category);
  auto rows = guid.isEmpty() ? std::nullopt
                             : user_.Run(QStringLiteral("SELECT source,readme FROM ") + table(guid) +
                                             QStringLiteral(" WHERE prg_id=?"),
                                         {program});
  if (!rows) return failWith<QString>(kReadTextsFailed);
  // A program id with no row reads as empty text, not a failure.
  if (!rows->next()) return QString();
  // Both columns are selected so the one query serves either text, picked by column name.
  return rows->value(textColumn(which)).toString();
}

std::optional<BankCategory> ProgramBank::AddCategory(const QString& name) {
  const QString guid = NewCategoryGuid();
  if (guid.isEmpty()) return failWith<BankCategory>(kAddCategoryFailed);
  BankCategory added;
  // The insert, the table creation and the read-back run in one transaction, and a failure in any
  // of them fails the call; the id and lock come from the database, with no programs yet.
  const bool done = user_.InTransaction([&] {
    if (!user_.Run(QStringLiteral("INSERT INTO category(cat_guid,locked,name) VALUES(?,False,?)"), {guid, name}))
      return false;
    if (!user_.Run(CreateProgramTableSql(guid))) return false;
    auto row = user_.Run(QStringLiteral("SELECT cat_id,locked FROM category WHERE cat_guid=?"), {guid});
    if (!row || !row->next()) return false;
    added = {row->value(0).toLongLong(), FlagOf(row->value(1)), name, {}};
    return true;
  });
  if (!done) return failWith<BankCategory>(kAddCategoryFailed);
  return added;
}

// Only the title is set. The row is read back as the one with the largest prg_id, which holds when
// new ids exceed all existing ones.
std::optional<BankProgramRow> ProgramBank::insertProgram(const QString& guid, const QString& titlePath) {
  if (!user_.Run(QStringLiteral("INSERT INTO ") + table(guid) + QStringLiteral("(title) VALUES(?)"), {titlePath}))
    return std::nullopt;
  auto row = user_.Run(QStringLiteral("SELECT prg_id AS Idx,locked FROM ") + table(guid) +
                       QStringLiteral(" WHERE prg_id = (SELECT MAX(prg_id) FROM ") + table(guid) + u')');
  if (!row || !row->next()) return std::nullopt;
  return BankProgramRow{row->value(0).toLongLong(), FlagOf(row->value(1)), titlePath};
}

std::optional<BankProgramRow> ProgramBank::AddProgram(const CategoryRef& category, const QString& titlePath) {
  const QString guid = LookupCategoryGuid(category);
  std::optional<BankProgramRow> added;
  // The lambda stores the row and reports whether there is one; with an empty GUID no transaction
  // starts and added stays empty, which brings the warning.
  if (!guid.isEmpty()) user_.InTransaction([&] { return (added = insertProgram(guid, titlePath)).has_value(); });
  if (!added) return failWith<BankProgramRow>(kAddProgramFailed);
  return added;
}

bool ProgramBank::DeleteCategory(const CategoryRef& category) {
  const QString guid = LookupCategoryGuid(category);
  // The category row and its program table go together in one transaction; the row is matched by
  // id alone.
  const bool done = !guid.isEmpty() && user_.InTransaction([&] {
    return user_.Run(QStringLiteral("DELETE FROM category WHERE cat_id=?"), {category.id}) &&
           user_.Run(QStringLiteral("DROP TABLE ") + table(guid));
  });
  return done || fail(kDeleteCategoryFailed);
}

bool ProgramBank::DeleteProgram(const CategoryRef& category, qint64 program) {
  const QString guid = LookupCategoryGuid(category);
  // A single statement with no affected-row check, unlike SaveText.
  const bool done =
      !guid.isEmpty() &&
      user_.Run(QStringLiteral("DELETE FROM ") + table(guid) + QStringLiteral(" WHERE prg_id=?"), {program});
  return done || fail(kDeleteProgramFailed);
}

bool ProgramBank::SetCategoryLock(const CategoryRef& category, bool locked) {
  // The lookup only confirms the category; the lock is written as the literal True or False and
  // the id is bound.
  const bool done = !LookupCategoryGuid(category).isEmpty() &&
                    user_.Run(QStringLiteral("UPDATE category SET locked =%1 WHERE cat_id=?")
                                  .arg(locked ? QStringLiteral("True") : QStringLiteral("False")),
                              {category.id});
  return done || fail(kLockFailed);
}

bool ProgramBank::SetProgramLock(const CategoryRef& category, qint64 program, bool locked) {
  const QString guid = LookupCategoryGuid(category);
  const bool done = !guid.isEmpty() && user_.Run(QStringLiteral("UPDATE ") + table(guid) +
                                                     QStringLiteral(" SET locked=%1 WHERE prg_id=?")
                                                         .arg(locked ? QStringLiteral("True") : QStringLiteral("False")),
                                                 {program});
  return done || fail(kLockFailed);
}

bool ProgramBank::RenameCategory(const CategoryRef& category, const QString& newName) {
  // The name is changed first and the GUID looked up with the new name, since the lookup matches
  // on name; an id with no row updates nothing and still reports success.
  const bool done = user_.InTransaction([&] {
    if (!user_.Run(QStringLiteral("UPDATE category SET name=? WHERE cat_id=?"), {newName, category.id})) return false;
    const QString guid = LookupCategoryGuid({category.id, newName});
    if (guid.isEmpty()) return true;
    // Titles are collected before any update so the read has finished first.
    std::vector<std::pair<qint64, QString>> titles;
    {
      auto rows = user_.Run(QStringLiteral("SELECT prg_id,title FROM ") + table(guid));
      if (!rows) return false;
      while (rows->next()) titles.emplace_back(rows->value(0).toLongLong(), rows->value(1).toString());
    }
    for (const auto& [id, path] : titles) {
      // Only the category part changes; a path without one keeps its text.
      const qsizetype last = path.lastIndexOf(u'\\');
      if (last < 0) continue;
      // Only the text from the last "\" on is kept: "Bank\Old\Pong" renamed to "New" becomes
      // "Bank\New\Pong".
      const QString renamed = BankRootText() + u'\\' + newName + path.mid(last);
      if (!user_.Run(QStringLiteral("UPDATE ") + table(guid) + QStringLiteral(" SET title=? WHERE prg_id=?"),
                     {renamed, id}))
        return false;
    }
    return true;
  });
  return done || fail(kRenameCategoryFailed);
}

bool ProgramBank::RenameProgram(const CategoryRef& category, qint64 program, const QString& titlePath) {
  const QString guid = LookupCategoryGuid(category);
  const bool done = !guid.isEmpty() && user_.Run(QStringLiteral("UPDATE ") + table(guid) +
                                                     QStringLiteral(" SET title=? WHERE prg_id=?"),
                                                 {titlePath, program});
  return done || fail(kRenameProgramFailed);
}

bool ProgramBank::SaveText(const CategoryRef& category, qint64 program, BankText which, const QString& text) {
  const QString guid = LookupCategoryGuid(category);
  auto rows = guid.isEmpty() ? std::nullopt
                             : user_.Run(QStringLiteral("UPDATE ") + table(guid) + QStringLiteral(" SET ") +
                                             textColumn(which) + QStringLiteral("=? WHERE prg_id=?"),
                                         {text, program});
  // Exactly one row must change, so a missing program id fails with the warning.
  return (rows && rows->numRowsAffected() == 1) || fail(kSaveTextFailed);
}

std::optional<BankProgramRow> ProgramBank::PasteProgram(const CategoryRef& source, qint64 program,
                                                        const CategoryRef& target, const QString& titlePath,
                                                        bool move) {
  const QString from = LookupCategoryGuid(source);
  const QString to = LookupCategoryGuid(target);
  // A missing category returns nullopt without a warning.
  if (from.isEmpty() || to.isEmpty()) return std::nullopt;
  std::optional<BankProgramRow> added;
  const bool done = user_.InTransaction([&] {
    QVariantList content;
    {
      auto row = user_.Run(QStringLiteral("SELECT source,locked,readme FROM ") + table(from) +
                               QStringLiteral(" WHERE prg_id=?"),
                           {program});
      if (!row || !row->next()) return false;
      content = {row->value(0).toString(), FlagOf(row->value(1)), row->value(2).toString()};
    }
    added = insertProgram(to, titlePath);
    if (!added) return false;
    // The new id is appended so content matches the placeholders source, locked, readme, prg_id;
    // the title is not copied but comes from titlePath.
    content.append(added->id);
    // The returned row takes the source program's lock.
    added->locked = content[1].toBool();
    if (!user_.Run(QStringLiteral("UPDATE ") + table(to) + QStringLiteral(" SET source=?,locked=?,readme=? WHERE prg_id=?"),
                   content))
      return false;
    // With move, the original is deleted only after the copy is written, all in the one
    // transaction.
    return !move ||
           user_.Run(QStringLiteral("DELETE FROM ") + table(from) + QStringLiteral(" WHERE prg_id=?"), {program});
  });
  // A failed transaction gives nullopt even when a row was inserted.
  return done ? added : std::nullopt;
}

}  // namespace tarvix
