/*
 * Holds an INI-like text as raw lines. Lines before any header are kept apart; the rest are
 * grouped into sections, each line tagged with its folded key or left untagged. Two first-match
 * indexes serve lookups: folded section name to position in sections_, and, per section, folded
 * key to line position. setValue rewrites or inserts a single line, and removeSection erases a
 * section and then rebuilds the section index. toText emits every kept line verbatim, so untouched
 * lines survive a round trip.
 */
#include "profile/ProfileDocument.h"

namespace tarvix {
namespace {

// Trims and case-folds, so " Colors " and "COLORS" name the same section.
QString fold(QStringView name) { return name.trimmed().toString().toCaseFolded(); }

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

bool enclosedInQuotes(QStringView text) {
  // At least two characters are needed, so a lone quote is not a quoted empty value.
  return text.size() >= 2 && text.front() == text.back() && isQuote(text.front());
}

// "[name]": the name runs to the last closing bracket, so a name that itself
// holds a "]" reads back as written.
std::optional<QString> sectionNameOf(QStringView line) {
  const QStringView t = line.trimmed();
  if (!t.startsWith(u'[')) return std::nullopt;
  const qsizetype close = t.lastIndexOf(u']');
  // Only a missing "]" gets here, since t starts with "[". For example, "[a]b]" gives the name
  // "a]b".
  if (close < 1) return std::nullopt;
  return t.mid(1, close - 1).trimmed().toString();
}

// The folded key of an entry line, or empty text for a comment or a line
// without "key=".
QString entryKeyOf(QStringView line) {
  const QStringView t = line.trimmed();
  // A line starting with ";" is a comment even when it holds "=".
  if (t.startsWith(u';')) return {};
  const qsizetype equals = t.indexOf(u'=');
  // A line with no "=" or one that starts with "=" has no key and is not an entry.
  if (equals <= 0) return {};
  return fold(t.left(equals));
}

QString entryValueOf(QStringView line) {
  // Only entry lines reach here, so "=" exists; the value runs from the first "=", so "a=b=c"
  // gives "b=c".
  QStringView value = line.mid(line.indexOf(u'=') + 1).trimmed();
  // A value written as `"x"` reads as x; `"x'` keeps both marks because they differ.
  if (enclosedInQuotes(value)) value = value.mid(1, value.size() - 2);
  return value.toString();
}

bool holdsLineBreak(QStringView text) { return text.contains(u'\n') || text.contains(u'\r'); }

bool isStorableSection(QStringView section) {
  return !section.trimmed().isEmpty() && !holdsLineBreak(section);
}

// A key holding "=" would split at the wrong place, one starting with "[" would read back as a
// header, and one starting with ";" as a comment.
bool isStorableKey(QStringView key) {
  const QStringView t = key.trimmed();
  return !t.isEmpty() && !holdsLineBreak(t) && !t.contains(u'=') && !t.startsWith(u'[') &&
         !t.startsWith(u';');
}

// Blanks around a value and one pair of enclosing quotes are dropped on
// reading; such a value is quoted on writing so that it reads back unchanged.
QString storedFormOf(const QString& value) {
  // For example, " a" is stored as `" a"`, and `"q"` as `""q""`, which reads back as `"q"` once
  // one pair is stripped.
  if (value != value.trimmed() || enclosedInQuotes(value)) return u'"' + value + u'"';
  return value;
}

}  // namespace

ProfileDocument ProfileDocument::parse(QStringView text) {
  ProfileDocument document;
  Section* current = nullptr;
  qsizetype start = 0;
  while (start < text.size()) {
    // CR LF, LF and CR alone (old Mac files) all end a line.
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    const QStringView line = text.mid(start, end - start);
    // CR LF skips two characters, and LF or a lone CR one, so "a\r\nb" gives lines "a" and "b". A
    // final line end adds no empty line.
    start = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);

    if (auto name = sectionNameOf(line)) {
      // A repeated header still opens a new section; only the first of a name is indexed.
      current = &document.appendSection(line.toString(), *name);
    } else if (current) {
      appendLine(*current, {line.toString(), entryKeyOf(line)});
    } else {
      // Lines before the first header are kept for output only and never looked up.
      document.leadingLines_.push_back(line.toString());
    }
  }
  return document;
}

QString ProfileDocument::toText() const {
  // The last line also gets CR LF, so a text without a final line end gains one.
  static const QString lineEnd = QStringLiteral("\r\n");
  QString text;
  const auto append = [&](const QString& line) {
    text += line;
    text += lineEnd;
  };
  for (const QString& line : leadingLines_) append(line);
  for (const Section& section : sections_) {
    append(section.header);
    for (const Line& line : section.lines) append(line.text);
  }
  return text;
}

std::optional<QString> ProfileDocument::value(QStringView section, QStringView key) const {
  // With duplicate sections, only the first is searched, even when a later one holds the key.
  const auto found = firstSection_.constFind(fold(section));
  if (found == firstSection_.cend()) return std::nullopt;
  const Section& s = sections_[*found];
  const auto entry = s.firstEntry.constFind(fold(key));
  if (entry == s.firstEntry.cend()) return std::nullopt;
  return entryValueOf(s.lines[*entry].text);
}

bool ProfileDocument::hasSection(QStringView section) const {
  return firstSection_.contains(fold(section));
}

QStringList ProfileDocument::sectionNames() const {
  QStringList names;
  names.reserve(static_cast<qsizetype>(sections_.size()));
  for (const Section& section : sections_) names.append(section.name);
  return names;
}

bool ProfileDocument::setValue(const QString& section, const QString& key, const QString& value) {
  if (!isStorableSection(section) || !isStorableKey(key) || holdsLineBreak(value)) return false;
  const QString storedValue = storedFormOf(value);
  const QString foldedKey = fold(key);

  const auto found = firstSection_.constFind(fold(section));
  // A missing section is appended at the end, with the trimmed name as its header.
  Section& s = found != firstSection_.cend()
                   ? sections_[*found]
                   : appendSection(u'[' + section.trimmed() + u']', section.trimmed());

  if (const auto entry = s.firstEntry.constFind(foldedKey); entry != s.firstEntry.cend()) {
    Line& line = s.lines[*entry];
    // The key keeps the spelling it already has in the file.
    line.text = line.text.left(line.text.indexOf(u'=')).trimmed() + u'=' + storedValue;
    return true;
  }

  // The new entry follows the section's last entry, so blanks and comments after it stay below it;
  // in an empty section, lastEntry -1 puts it first.
  const int at = s.lastEntry + 1;
  for (int& index : s.firstEntry) {
    if (index >= at) ++index;
  }
  s.lines.insert(s.lines.begin() + at, Line{key.trimmed() + u'=' + storedValue, foldedKey});
  s.firstEntry.insert(foldedKey, at);
  s.lastEntry = at;
  return true;
}

bool ProfileDocument::removeSection(QStringView section) {
  const auto found = firstSection_.constFind(fold(section));
  if (found == firstSection_.cend()) return false;
  sections_.erase(sections_.begin() + *found);
  // Erasing shifts every later position, so the index is rebuilt; a later duplicate of the removed
  // name then becomes the first match.
  rebuildSectionIndex();
  return true;
}

ProfileDocument::Section& ProfileDocument::appendSection(const QString& header, const QString& name) {
  sections_.push_back(Section{header, name, {}, {}, -1});
  const QString folded = fold(name);
  // Only the first section of a name is indexed, the same first-match rule that
  // rebuildSectionIndex keeps.
  if (!firstSection_.contains(folded)) firstSection_.insert(folded, static_cast<int>(sections_.size() - 1));
  return sections_.back();
}

void ProfileDocument::appendLine(Section& section, Line line) {
  const int index = static_cast<int>(section.lines.size());
  if (!line.foldedKey.isEmpty()) {
    // Lookups keep the first line of a repeated key, while lastEntry tracks the last entry line of
    // any key.
    if (!section.firstEntry.contains(line.foldedKey)) section.firstEntry.insert(line.foldedKey, index);
    section.lastEntry = index;
  }
  section.lines.push_back(std::move(line));
}

void ProfileDocument::rebuildSectionIndex() {
  firstSection_.clear();
  for (int i = 0; i < static_cast<int>(sections_.size()); ++i) {
    const QString folded = fold(sections_[i].name);
    if (!firstSection_.contains(folded)) firstSection_.insert(folded, i);
  }
}

}  // namespace tarvix
