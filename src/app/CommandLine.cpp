/*
 * Turns a command line into at most three words, and those words into a start-up request.
 * ParseCommandLine walks the text once with a three-state machine and counts words in i.
 * CommandWordsOf copies arguments that are already split. StartupRequestOf reads word 1 as the
 * project and words 2 and 3 as options.
 */
#include "app/CommandLine.h"

#include <algorithm>

namespace tarvix {

namespace {

enum class State { BetweenWords, InPlainWord, InQuotedWord };

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

int ParseCommandLine(const QString& commandLine, CommandWords& words) {
  words = {};
  // i is one past the word being filled. Trace "a b": 'a' fills words[0], the blank moves i to 2,
  // and 'b' fills words[1], so the result is 2. An empty text ends at -1 and is raised to 0.
  int i = commandLine.isEmpty() ? 0 : 1;
  State state = State::BetweenWords;
  // Ends the current word; false when it was the third and reading stops.
  auto nextWord = [&] {
    // The state is left unchanged here, so the final step does not decrement i and three words
    // give 3.
    if (i >= 3) return false;
    ++i;
    state = State::BetweenWords;
    return true;
  };
  for (const QChar c : commandLine) {
    bool goOn = true;
    switch (state) {
      case State::BetweenWords:
        if (c == u'"') {
          state = State::InQuotedWord;
        } else if (!isBlank(c)) {
          state = State::InPlainWord;
          words[i - 1] += c;
        }
        break;
      case State::InPlainWord:
        if (isBlank(c))
          goOn = nextWord();
        else
          words[i - 1] += c;
        break;
      case State::InQuotedWord:
        if (c == u'"')
          goOn = nextWord();
        else
          words[i - 1] += c;
        break;
    }
    if (!goOn) break;
  }
  // The text ended between words, so the last increment counted a word that never began; "a "
  // gives 1, not 2.
  if (state == State::BetweenWords) --i;
  return std::max(i, 0);
}

int CommandWordsOf(const QStringList& arguments, CommandWords& words) {
  words = {};
  const int count = std::min<int>(static_cast<int>(arguments.size()), 3);
  for (int i = 0; i < count; ++i) words[i] = arguments[i];
  return count;
}

StartupRequest StartupRequestOf(const CommandWords& words, int wordCount) {
  StartupRequest request;
  if (wordCount < 1) return request;
  request.projectPath = words[0];
  request.openWanted = true;
  for (int i = 1; i < std::min(wordCount, 3); ++i) {
    if (words[i].compare(QStringLiteral("start"), Qt::CaseInsensitive) == 0) request.startScheduler = true;
    if (words[i].compare(QStringLiteral("icon"), Qt::CaseInsensitive) == 0) request.toTray = true;
  }
  return request;
}

}  // namespace tarvix
