#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace tarvix {

// The first three words of a command line; positions without a word stay
// empty.
using CommandWords = std::array<QString, 3>;

// Splits a command-line text (the arguments without the program name) into
// at most three words and gives how many were found, 0 to 3. Blanks and tabs
// separate words; a quoted word keeps its blanks and ends at its closing
// quote, so "" is an empty word that still counts; a quote inside a plain word
// stays part of it; an unterminated quoted word runs to the end of the text;
// everything after the third word is ignored.
int ParseCommandLine(const QString& commandLine, CommandWords& words);

// The arguments as they arrive on Linux, already split: the first three are
// the words (an empty argument is an empty word that counts).
int CommandWordsOf(const QStringList& arguments, CommandWords& words);

// What a start-up command line asks for: word 1 is the project; word 2 and
// word 3 may each be "start" (run the scheduler) or "icon" (start hidden in
// the notification area), in any letter case.
struct StartupRequest {
  QString projectPath;
  bool openWanted = false;
  bool startScheduler = false;
  bool toTray = false;
};
StartupRequest StartupRequestOf(const CommandWords& words, int wordCount);

}  // namespace tarvix
