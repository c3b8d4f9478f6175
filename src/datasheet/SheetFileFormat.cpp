#include "datasheet/SheetFileFormat.h"

#include <limits>

namespace tarvix {
namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kComma = u',';

// Reads the fields of a file text left to right in one pass.
class SheetFileParser {
 public:
  explicit SheetFileParser(QStringView text) : text_(text) {}

  // Calls keep(row, column, text) for every field in the first rowLimit rows
  // and columnLimit columns (counted from 0); the rest of the text is
  // scanned past without copying any of it.
  template <class Keep>
  void parse(qsizetype rowLimit, qsizetype columnLimit, Keep&& keep) {
    for (qsizetype row = 0; row < rowLimit && pos_ < text_.size(); ++row) {
      for (qsizetype column = 0;; ++column) {
        if (column < columnLimit) keep(row, column, readField());
        else skipField();
        if (pos_ >= text_.size() || text_[pos_] != kComma) break;
        ++pos_;
      }
      pos_ += lineEndLength(pos_);
    }
  }

 private:
  // 0 when pos is not at a line end, else the length of the CR LF, LF or
  // CR alone (old Mac files).
  qsizetype lineEndLength(qsizetype pos) const {
    if (pos >= text_.size()) return 0;
    if (text_[pos] == u'\n') return 1;
    if (text_[pos] == u'\r') return pos + 1 < text_.size() && text_[pos + 1] == u'\n' ? 2 : 1;
    return 0;
  }

  bool atFieldEnd(qsizetype pos) const {
    return pos >= text_.size() || text_[pos] == kComma || lineEndLength(pos) > 0;
  }

  // The next field's text as the file holds it (inside its quotes when
  // quoted); moves past the field.
  struct FieldExtent {
    QStringView raw;
    bool quoted = false;
  };
  FieldExtent nextField() {
    if (pos_ < text_.size() && text_[pos_] == kQuote) {
      const qsizetype closing = closingQuoteOf(pos_);
      if (closing >= 0 && atFieldEnd(closing + 1)) {
        const QStringView raw = text_.sliced(pos_ + 1, closing - pos_ - 1);
        pos_ = closing + 1;
        return {raw, true};
      }
    }
    const qsizetype start = pos_;
    while (!atFieldEnd(pos_)) ++pos_;
    return {text_.sliced(start, pos_ - start), false};
  }

  QString readField() {
    const FieldExtent field = nextField();
    QString text = field.raw.toString();
    if (field.quoted) text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return text;
  }

  void skipField() { nextField(); }

  qsizetype quoteRunEnd(qsizetype pos) const {
    while (pos < text_.size() && text_[pos] == kQuote) ++pos;
    return pos;
  }

  // The quote that closes a quoted field opened at `open`, or -1. Inside the
  // field quotes come in pairs, so the closing one is the last quote of the
  // first run of quotes that leaves one over.
  qsizetype closingQuoteOf(qsizetype open) {
    const qsizetype firstRunEnd = quoteRunEnd(open);
    if ((firstRunEnd - open) % 2 == 0) return firstRunEnd - 1;
    return lastQuoteOfFirstOddRunFrom(firstRunEnd);
  }

  // Fields are read left to right, so these searches only move forward; the
  // answer found for one start stays right for any later start up to it,
  // which keeps a file full of unmatched quotes linear.
  qsizetype lastQuoteOfFirstOddRunFrom(qsizetype from) {
    if (from <= oddRunStart_ && oddRunSearchFrom_ <= from) return oddRunLastQuote_;
    qsizetype pos = from;
    oddRunSearchFrom_ = from;
    oddRunStart_ = text_.size();
    oddRunLastQuote_ = -1;
    while (pos < text_.size()) {
      const qsizetype runStart = text_.indexOf(kQuote, pos);
      if (runStart < 0) break;
      const qsizetype runEnd = quoteRunEnd(runStart);
      if ((runEnd - runStart) % 2 == 1) {
        oddRunStart_ = runStart;
        oddRunLastQuote_ = runEnd - 1;
        break;
      }
      pos = runEnd;
    }
    return oddRunLastQuote_;
  }

  QStringView text_;
  qsizetype pos_ = 0;
  qsizetype oddRunSearchFrom_ = 1;
  qsizetype oddRunStart_ = -1;
  qsizetype oddRunLastQuote_ = -1;
};

bool needsQuotes(const QString& field) {
  if (field.startsWith(kQuote)) return true;
  for (QChar ch : field) {
    if (ch == kComma || ch == u'\r' || ch == u'\n') return true;
  }
  return false;
}

void appendField(QString& out, const QString& field) {
  if (!needsQuotes(field)) {
    out += field;
    return;
  }
  out += kQuote;
  for (QChar ch : field) {
    if (ch == kQuote) out += kQuote;
    out += ch;
  }
  out += kQuote;
}

}  // namespace

QList<QStringList> parseSheetFile(QStringView text) {
  QList<QStringList> rows;
  SheetFileParser(text).parse(std::numeric_limits<qsizetype>::max(), std::numeric_limits<qsizetype>::max(),
                              [&rows](qsizetype row, qsizetype, QString field) {
                                if (row == rows.size()) rows.append(QStringList());
                                rows.last().append(std::move(field));
                              });
  return rows;
}

void forEachSheetField(QStringView text, int rowLimit, int columnLimit,
                       const std::function<void(int row, int column, QString text)>& keep) {
  SheetFileParser(text).parse(rowLimit, columnLimit, [&keep](qsizetype row, qsizetype column, QString field) {
    keep(static_cast<int>(row), static_cast<int>(column), std::move(field));
  });
}

QString formatSheetFile(const QList<QString>& cells, int columnCount) {
  QString out;
  qsizetype length = 0;
  for (const QString& cell : cells) length += cell.size() + 1;
  out.reserve(length + cells.size() / qMax(columnCount, 1) + 16);
  for (qsizetype i = 0; i < cells.size(); ++i) {
    appendField(out, cells[i]);
    out += (i + 1) % columnCount == 0 ? QStringLiteral("\r\n") : QStringLiteral(",");
  }
  return out;
}

}  // namespace tarvix
