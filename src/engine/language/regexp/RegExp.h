#pragma once

#include <QRegularExpression>
#include <QString>
#include <vector>

#include "dispatch/DispatchClass.h"

namespace tarvix::regexp {

// One match of a RegExp: Value (default), FirstIndex (0-based), Length and
// SubMatches (the groups; Empty for a group that did not take part).
class Match final : public DispatchClass<Match> {
 public:
  Match(QString value, qsizetype firstIndex, std::vector<Variant> subMatches);
  static const MemberTable<Match>& table();

 private:
  Variant value(Call&);
  Variant firstIndex(Call&);
  Variant length(Call&);
  Variant subMatches(Call&);

  QString value_;
  qsizetype firstIndex_;
  ObjectRef subMatches_;
};

// A read-only list (Matches, SubMatches): Count, Item(index) as the default
// member, and For Each.
class ItemList final : public DispatchClass<ItemList> {
 public:
  ItemList(std::vector<Variant> items, QString typeName) : items_(std::move(items)), typeName_(std::move(typeName)) {}
  static const MemberTable<ItemList>& table();
  std::vector<Variant> enumerate() override { return items_; }
  QString typeName() const override { return typeName_; }

 private:
  Variant count(Call&);
  Variant item(Call&);
  std::vector<Variant> items_;
  QString typeName_;
};

// The RegExp object: Pattern, Global, IgnoreCase, Multiline, Test, Execute
// and Replace. A pattern that is not a valid expression raises 5017 when used;
// a match that the library gives up on (catastrophic backtracking) raises 5022.
class RegExp final : public DispatchClass<RegExp> {
 public:
  static const MemberTable<RegExp>& table();

  bool test(const QString& subject);
  QString replace(const QString& subject, const QString& replacement);

 private:
  Variant getPattern(Call&);
  Variant setPattern(Call&);
  Variant getGlobal(Call&);
  Variant setGlobal(Call&);
  Variant getIgnoreCase(Call&);
  Variant setIgnoreCase(Call&);
  Variant getMultiline(Call&);
  Variant setMultiline(Call&);
  Variant testMember(Call&);
  Variant executeMember(Call&);
  Variant replaceMember(Call&);

  const QRegularExpression& compiled();

  QString pattern_;
  bool global_ = false;
  bool ignoreCase_ = false;
  bool multiline_ = false;
  QRegularExpression regex_;
  bool dirty_ = true;
};

}  // namespace tarvix::regexp
