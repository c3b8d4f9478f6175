/*
 * Incremental search over the user bank: category_ and program_ hold the last hit, and each step
 * resumes after it in the chosen direction, wrapping to the start once when nothing follows. The
 * forget methods clear a position whose row was deleted, so the next step rescans from that
 * category or from the beginning.
 */
#include "bank/BankSearch.h"

#include <vector>

#include "bank/BankConnection.h"
#include "bank/BankNames.h"
#include "bank/JetSql.h"

namespace tarvix {

void BankSearch::reset() {
  category_ = 0;
  program_ = 0;
  forward = true;
}

void BankSearch::forgetCategory(qint64 category) {
  if (category_ != category) return;
  category_ = 0;
  program_ = 0;
}

void BankSearch::forgetProgram(qint64 category, qint64 program) {
  if (category_ == category && program_ == program) program_ = 0;
}

BankSearch::Result BankSearch::step(BankConnection& bank) {
  if (text.isEmpty()) return {};
  Result result = walk(bank);
  // Nothing after the last hit: once more from the first (or last) category.
  if (result.outcome == Outcome::NotFound && category_ > 0) {
    category_ = 0;
    program_ = 0;
    result = walk(bank);
  }
  if (result.outcome == Outcome::Found) {
    category_ = result.hit.category;
    program_ = result.hit.program;
  }
  return result;
}

BankSearch::Result BankSearch::walk(BankConnection& bank) {
  const QString order = forward ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
  std::vector<std::pair<qint64, QString>> categories;
  {
    QString sql = QStringLiteral("SELECT cat_id,cat_guid FROM category");
    // ">=" keeps the current category so its remaining programs are searched; backward from
    // category 4, program 7 scans that table below 7, then categories 3, 2, 1.
    if (category_ > 0) sql += forward ? QStringLiteral(" WHERE cat_id >= ?") : QStringLiteral(" WHERE cat_id <= ?");
    auto rows = bank.Run(sql + QStringLiteral(" ORDER BY cat_id") + order,
                         category_ > 0 ? QVariantList{category_} : QVariantList{});
    // A failed category read clears the position and yields NotFound, not Failed.
    if (!rows) {
      reset();
      return {};
    }
    while (rows->next()) categories.emplace_back(rows->value(0).toLongLong(), rows->value(1).toString());
  }
  qint64 after = program_;
  for (const auto& [category, guid] : categories) {
    QString sql = QStringLiteral("SELECT prg_id,source,title,readme FROM ") + BracketName(guid);
    // The after bound applies only to the first category listed and is cleared once that table is
    // done.
    if (after > 0) sql += forward ? QStringLiteral(" WHERE prg_id > ?") : QStringLiteral(" WHERE prg_id < ?");
    auto rows = bank.Run(sql + QStringLiteral(" ORDER BY prg_id") + order, after > 0 ? QVariantList{after} : QVariantList{});
    if (!rows) return {Outcome::Failed, {}};
    while (rows->next()) {
      const auto field = match(TitleOfPath(rows->value(2).toString()), rows->value(3).toString(),
                               rows->value(1).toString());
      if (field) return {Outcome::Found, {category, rows->value(0).toLongLong(), *field}};
    }
    after = 0;
  }
  return {};
}

std::optional<SearchField> BankSearch::match(const QString& title, const QString& readme,
                                             const QString& source) const {
  const auto has = [&](const QString& field) { return field.contains(text, Qt::CaseInsensitive); };
  // A single-field mode tests only that field; All reports the first of title, readme, source that
  // contains the text.
  switch (mode) {
    case SearchMode::Title: return has(title) ? std::optional(SearchField::Title) : std::nullopt;
    case SearchMode::Readme: return has(readme) ? std::optional(SearchField::Readme) : std::nullopt;
    case SearchMode::Source: return has(source) ? std::optional(SearchField::Source) : std::nullopt;
    case SearchMode::All: break;
  }
  if (has(title)) return SearchField::Title;
  if (has(readme)) return SearchField::Readme;
  if (has(source)) return SearchField::Source;
  return std::nullopt;
}

}  // namespace tarvix
