#pragma once

#include <QString>
#include <optional>

namespace tarvix {

class BankConnection;

enum class SearchMode { All = 1, Title = 2, Readme = 3, Source = 4 };
enum class SearchField { Title, Readme, Source };

struct SearchHit {
  qint64 category = 0;
  qint64 program = 0;
  SearchField field = SearchField::Title;
};

// The bank's search: steps forward or backward through the categories and
// their programs (in cat_id and prg_id order) from the last hit, wrapping
// around once at the end, and finds the next program whose title (the part
// of its stored path after the last "\"), readme or source contains the text
// without regard to letter case.
class BankSearch {
 public:
  enum class Outcome { Found, NotFound, Failed };
  struct Result {
    Outcome outcome = Outcome::NotFound;
    SearchHit hit;
  };

  QString text;
  SearchMode mode = SearchMode::All;
  bool forward = true;

  // Starts again from the first (or last) program.
  void reset();
  Result step(BankConnection& bank);

  qint64 categoryPosition() const { return category_; }
  qint64 programPosition() const { return program_; }
  // A deleted category or program no longer holds the position.
  void forgetCategory(qint64 category);
  void forgetProgram(qint64 category, qint64 program);

 private:
  Result walk(BankConnection& bank);
  std::optional<SearchField> match(const QString& title, const QString& readme, const QString& source) const;

  qint64 category_ = 0;
  qint64 program_ = 0;
};

}  // namespace tarvix
