/*
 * Implements the scriptable RegExp object, plus the Match and match-list objects that Execute
 * returns. Setting Pattern, IgnoreCase or Multiline marks the cached expression dirty, and
 * compiled rebuilds it from the translated pattern on its next use. Test, Execute and Replace all
 * go through compiled. Execute and Replace step a global-match iterator and stop after the first
 * match unless Global is set. Each match result is checked, so the library giving up raises an
 * error instead of reading as no match.
 */
#include "engine/language/regexp/RegExp.h"

#include "engine/language/regexp/PatternTranslation.h"

namespace tarvix::regexp {
namespace {

constexpr int kRegExpSyntaxError = 5017;
constexpr int kRegExpGaveUp = 5022;

// The library answers an invalid match when it gives up (its match limit,
// its stack): that is no answer, so it must not read as "no match".
const QRegularExpressionMatch& checked(const QRegularExpressionMatch& m) {
  if (!m.isValid()) raiseError(kRegExpGaveUp);
  return m;
}

// Whether the iterator holds another match. An iterator also ends invalid
// when the library gave up on the next match, and after an empty match at
// the end of the subject; matching once more from where the last match ended
// (resumeAt) tells the two apart.
bool hasNextMatch(const QRegularExpressionMatchIterator& it, const QString& subject, qsizetype resumeAt) {
  if (it.hasNext()) return true;
  // Only the failure case matters: the re-run match goes through checked, so a give-up raises
  // kRegExpGaveUp. A valid result of either kind just ends the loop.
  if (!it.isValid()) checked(it.regularExpression().match(subject, resumeAt));
  return false;
}

// A text argument: Null counts as an empty text.
QString textArg(const Call& call, std::size_t i) {
  const Variant& v = call.arg(i);
  return v.isNull() ? QString() : v.toString();
}

std::vector<Variant> subMatchesOf(const QRegularExpressionMatch& m) {
  std::vector<Variant> groups;
  for (int g = 1; g <= m.regularExpression().captureCount(); ++g)
    groups.push_back(m.capturedStart(g) < 0 ? Variant() : Variant(m.captured(g)));
  return groups;
}

MatchParts partsOf(const QString& subject, const QRegularExpressionMatch& m) {
  MatchParts parts{subject, m.capturedStart(0), m.capturedLength(0), {}};
  // Here a non-participating group gives an empty string, as MatchParts requires, so $n expands to
  // nothing for it.
  for (int g = 1; g <= m.regularExpression().captureCount(); ++g) parts.groups << m.captured(g);
  return parts;
}

}  // namespace

Match::Match(QString value, qsizetype firstIndex, std::vector<Variant> subMatches)
    : value_(std::move(value)),
      firstIndex_(firstIndex),
      subMatches_(new ItemList(std::move(subMatches), QStringLiteral("ISubMatches"))) {}

const MemberTable<Match>& Match::table() {
  static const auto t = MemberTable<Match>(u"IMatch2")
                            .get(u"Value", &Match::value)
                            .get(u"FirstIndex", &Match::firstIndex)
                            .get(u"Length", &Match::length)
                            .get(u"SubMatches", &Match::subMatches, 0, 1)
                            .defaultMember(u"Value");
  return t;
}

Variant Match::value(Call&) { return Variant(value_); }
// FirstIndex and Length are narrowed to 32-bit integers. Length is derived from the stored text,
// not kept separately.
Variant Match::firstIndex(Call&) { return Variant(static_cast<std::int32_t>(firstIndex_)); }
Variant Match::length(Call&) { return Variant(static_cast<std::int32_t>(value_.size())); }
// m.SubMatches(i) is the item of the collection.
Variant Match::subMatches(Call& call) {
  if (!call.has(0)) return Variant(subMatches_);
  return subMatches_->call(u"Item", CallKind::PropertyGet, {call.arg(0)});
}

const MemberTable<ItemList>& ItemList::table() {
  static const auto t = MemberTable<ItemList>(u"IMatchCollection2")
                            .get(u"Count", &ItemList::count)
                            .get(u"Item", &ItemList::item, 1, 1)
                            .defaultMember(u"Item");
  return t;
}

Variant ItemList::count(Call&) { return Variant(static_cast<std::int32_t>(items_.size())); }

Variant ItemList::item(Call& call) {
  // Indexing is zero-based: -1, or an index equal to Count, raises InvalidProcedureCall.
  const std::int32_t index = call.arg(0).toLong();
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) raiseError(ErrorNumber::InvalidProcedureCall);
  return items_[static_cast<std::size_t>(index)];
}

const MemberTable<RegExp>& RegExp::table() {
  static const auto t = MemberTable<RegExp>(u"IRegExp2")
                            .get(u"Pattern", &RegExp::getPattern)
                            .let(u"Pattern", &RegExp::setPattern)
                            .get(u"Global", &RegExp::getGlobal)
                            .let(u"Global", &RegExp::setGlobal)
                            .get(u"IgnoreCase", &RegExp::getIgnoreCase)
                            .let(u"IgnoreCase", &RegExp::setIgnoreCase)
                            .get(u"Multiline", &RegExp::getMultiline)
                            .let(u"Multiline", &RegExp::setMultiline)
                            .method(u"Test", &RegExp::testMember, 1, 1)
                            .method(u"Execute", &RegExp::executeMember, 1, 1)
                            .method(u"Replace", &RegExp::replaceMember, 2, 2);
  return t;
}

Variant RegExp::getPattern(Call&) { return Variant(pattern_); }
Variant RegExp::setPattern(Call& call) {
  // Null clears the pattern. Every assignment marks the compiled expression stale, even one that
  // sets the same text.
  pattern_ = call.value().isNull() ? QString() : call.value().toString();
  dirty_ = true;
  return {};
}
Variant RegExp::getGlobal(Call&) { return Variant(global_); }
Variant RegExp::setGlobal(Call& call) {
  // Global only decides whether Execute and Replace stop after one match, so it leaves the
  // compiled expression untouched.
  global_ = call.value().toBool();
  return {};
}
Variant RegExp::getIgnoreCase(Call&) { return Variant(ignoreCase_); }
Variant RegExp::setIgnoreCase(Call& call) {
  ignoreCase_ = call.value().toBool();
  dirty_ = true;
  return {};
}
Variant RegExp::getMultiline(Call&) { return Variant(multiline_); }
Variant RegExp::setMultiline(Call& call) {
  multiline_ = call.value().toBool();
  dirty_ = true;
  return {};
}

const QRegularExpression& RegExp::compiled() {
  if (dirty_) {
    // Multiline is applied twice: as MultilineOption so '^' matches after line breaks, and as an
    // argument to translatePattern, which rewrites '$' itself.
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (ignoreCase_) options |= QRegularExpression::CaseInsensitiveOption;
    if (multiline_) options |= QRegularExpression::MultilineOption;
    regex_ = QRegularExpression(translatePattern(pattern_, multiline_), options);
    dirty_ = false;
  }
  // The validity check runs on every call, not only after a rebuild, so a bad pattern keeps
  // raising until Pattern or a flag changes.
  if (!regex_.isValid()) raiseError(kRegExpSyntaxError);
  return regex_;
}

bool RegExp::test(const QString& subject) { return checked(compiled().match(subject)).hasMatch(); }

QString RegExp::replace(const QString& subject, const QString& replacement) {
  const QRegularExpression& re = compiled();
  QString out;
  qsizetype copied = 0;
  QRegularExpressionMatchIterator it = re.globalMatch(subject);
  while (hasNextMatch(it, subject, copied)) {
    const QRegularExpressionMatch m = it.next();
    // The text between the previous match end and this match start is copied untouched. For
    // example, subject "a1b2", pattern "\d", replacement "#" and Global give "a#b#", with copied
    // moving 0, 2, 4.
    out += QStringView(subject).mid(copied, m.capturedStart(0) - copied);
    out += expandReplacement(replacement, partsOf(subject, m));
    copied = m.capturedEnd(0);
    if (!global_) break;
  }
  // Appends the tail after the last replaced match, or the whole subject when nothing matched.
  out += QStringView(subject).mid(copied);
  return out;
}

Variant RegExp::testMember(Call& call) { return Variant(test(textArg(call, 0))); }

Variant RegExp::executeMember(Call& call) {
  const QString subject = textArg(call, 0);
  std::vector<Variant> matches;
  QRegularExpressionMatchIterator it = compiled().globalMatch(subject);
  qsizetype resumeAt = 0;
  while (hasNextMatch(it, subject, resumeAt)) {
    const QRegularExpressionMatch m = it.next();
    // resumeAt records where the last match ended, so hasNextMatch can re-run from there to tell a
    // give-up from the end.
    resumeAt = m.capturedEnd(0);
    matches.emplace_back(ObjectRef(new Match(m.captured(0), m.capturedStart(0), subMatchesOf(m))));
    if (!global_) break;
  }
  // Execute always returns a collection, which is empty when nothing matched.
  return Variant(ObjectRef(new ItemList(std::move(matches), QStringLiteral("IMatchCollection2"))));
}

Variant RegExp::replaceMember(Call& call) { return Variant(replace(textArg(call, 0), textArg(call, 1))); }

}  // namespace tarvix::regexp
