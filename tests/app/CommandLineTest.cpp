/*
 * Checks how start-up reads its arguments. ParseCommandLine splits raw text into at most three
 * words with quote rules, and CommandWordsOf takes arguments that are already split.
 * StartupRequestOf turns the words into the open, scheduler and tray requests.
 * ParseLaunchArguments takes the program's own switches out and leaves the rest as words. Each
 * table test runs every case and tags a failure with its input.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/LaunchArguments.h"

namespace tarvix {
namespace {

// One split case: the expected word count and the three expected slots, with unused slots expected
// empty.
struct SplitCase {
  const char* commandLine;
  int count;
  std::array<const char*, 3> words;
};

TEST(CommandLineTest, SplitsTheTextIntoAtMostThreeWords) {
  const SplitCase cases[] = {
      {"", 0, {"", "", ""}},
      {"   \t ", 0, {"", "", ""}},
      {"x.ixp", 1, {"x.ixp", "", ""}},
      {"  x.ixp  ", 1, {"x.ixp", "", ""}},
      {"x.ixp start icon", 3, {"x.ixp", "start", "icon"}},
      {"x.ixp\tstart", 2, {"x.ixp", "start", ""}},
      // A quoted path keeps its blank; the closing quote ends the word.
      {"\"C:\\My Projects\\x.ixp\" start", 2, {"C:\\My Projects\\x.ixp", "start", ""}},
      {"\"a b\"icon", 2, {"a b", "icon", ""}},
      // A quote inside a plain word stays, and so does one ending a word.
      {"ab\"c d\"", 2, {"ab\"c", "d\"", ""}},
      // An empty pair of quotes is a word that counts.
      {"\"\" start", 2, {"", "start", ""}},
      {"\"\"", 1, {"", "", ""}},
      // An unterminated quoted word runs to the end of the line.
      {"\"a b c", 1, {"a b c", "", ""}},
      // Everything after the third word is ignored.
      {"a b c d", 3, {"a", "b", "c"}},
      {"a b \"c d\" e", 3, {"a", "b", "c d"}},
      {"a b c   ", 3, {"a", "b", "c"}},
  };
  for (const SplitCase& c : cases) {
    // Filling every slot with "stale" proves that parsing overwrites all three, even past the
    // count. An empty line must still leave three empty strings.
    CommandWords words{QStringLiteral("stale"), QStringLiteral("stale"), QStringLiteral("stale")};
    // The return value is the number of words found, which may count empty quoted words.
    EXPECT_EQ(ParseCommandLine(QString::fromUtf8(c.commandLine), words), c.count) << c.commandLine;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(words[i], QString::fromUtf8(c.words[i])) << c.commandLine << " word " << i + 1;
  }
}

TEST(CommandLineTest, SplitArgumentsAreTheWordsAndAnEmptyOneCounts) {
  CommandWords words;
  EXPECT_EQ(CommandWordsOf({}, words), 0);
  // An empty argument counts as a word here, while blanks in a raw command line never make one.
  EXPECT_EQ(CommandWordsOf({QString(), QStringLiteral("start")}, words), 2);
  EXPECT_EQ(words[0], QString());
  EXPECT_EQ(words[1], QStringLiteral("start"));
  // Four arguments give three words and the fourth is dropped. The blank inside "a b" stays
  // because the argument is already one word.
  EXPECT_EQ(CommandWordsOf({QStringLiteral("a b"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, words), 3);
  EXPECT_EQ(words[0], QStringLiteral("a b"));
  EXPECT_EQ(words[2], QStringLiteral("c"));
}

TEST(CommandLineTest, WordsTwoAndThreeAskForTheSchedulerAndTheIcon) {
  struct Case {
    QStringList arguments;
    bool open, start, tray;
  };
  const Case cases[] = {
      {{}, false, false, false},
      {{QStringLiteral("x.ixp")}, true, false, false},
      {{QStringLiteral("x.ixp"), QStringLiteral("start"), QStringLiteral("icon")}, true, true, true},
      {{QStringLiteral("x.ixp"), QStringLiteral("ICON"), QStringLiteral("Start")}, true, true, true},
      {{QStringLiteral("x.ixp"), QStringLiteral("icon")}, true, false, true},
      {{QStringLiteral("x.ixp"), QStringLiteral("other"), QStringLiteral("start")}, true, true, false},
      // Word 1 is always the project, whatever it says.
      {{QStringLiteral("start"), QStringLiteral("x")}, true, false, false},
      {{QString(), QStringLiteral("start")}, true, true, false},
  };
  for (const Case& c : cases) {
    CommandWords words;
    // The count from CommandWordsOf goes along with the words, so empty words still count.
    const StartupRequest request = StartupRequestOf(words, CommandWordsOf(c.arguments, words));
    const QString shown = c.arguments.join(u'|');
    EXPECT_EQ(request.openWanted, c.open) << shown.toStdString();
    EXPECT_EQ(request.startScheduler, c.start) << shown.toStdString();
    EXPECT_EQ(request.toTray, c.tray) << shown.toStdString();
    // QStringList::value(0) gives an empty QString for an empty list, matching the empty path of
    // the no-argument case.
    EXPECT_EQ(request.projectPath, c.arguments.value(0)) << shown.toStdString();
  }
}

TEST(CommandLineTest, OnlyTheProgramsOwnSwitchesAreTakenFromTheArguments) {
  const LaunchArguments launch = ParseLaunchArguments(
      {QStringLiteral("tarvix"), QStringLiteral("--automation"), QStringLiteral("-x.ixp"), QString(), QStringLiteral("icon")});
  EXPECT_TRUE(launch.automation);
  EXPECT_FALSE(launch.help);
  EXPECT_FALSE(launch.version);
  EXPECT_EQ(launch.words, (QStringList{QStringLiteral("-x.ixp"), QString(), QStringLiteral("icon")}));

  // Both a long switch and the short "-h" are taken, and nothing is left as words.
  const LaunchArguments asked = ParseLaunchArguments({QStringLiteral("tarvix"), QStringLiteral("--version"), QStringLiteral("-h")});
  EXPECT_TRUE(asked.version);
  EXPECT_TRUE(asked.help);
  EXPECT_FALSE(asked.automation);
  EXPECT_TRUE(asked.words.isEmpty());
}

TEST(CommandLineTest, TheWebPortIsTakenInEitherFormAndChecked) {
  // The port is taken from a separate argument or after "=". It must be 1 to 65535 in plain
  // digits: a missing value, 0, 65536, trailing letters or a leading plus all give error text.
  // "--web-portal" is not the switch and stays among the words.
  const struct Case {
    QStringList arguments;
    std::optional<int> port;
    bool error;
    QStringList words;
  } cases[] = {
      {{"--web-port", "8765", "a.ixp"}, 8765, false, {"a.ixp"}},
      {{"a.ixp", "--web-port=1", "start"}, 1, false, {"a.ixp", "start"}},
      {{"--automation", "--web-port", "65535"}, 65535, false, {}},
      {{"--web-port"}, std::nullopt, true, {}},
      {{"--web-port", "0"}, std::nullopt, true, {}},
      {{"--web-port=65536"}, std::nullopt, true, {}},
      {{"--web-port", "80x"}, std::nullopt, true, {}},
      {{"--web-port", "+80"}, std::nullopt, true, {}},
      {{"--web-portal", "8"}, std::nullopt, false, {"--web-portal", "8"}},
  };
  for (const Case& c : cases) {
    // The program name is put in front, as the first command-line argument.
    const LaunchArguments launch = ParseLaunchArguments(QStringList{QStringLiteral("tarvix")} + c.arguments);
    const std::string shown = c.arguments.join(u' ').toStdString();
    EXPECT_EQ(launch.webPort, c.port) << shown;
    // An error shows as non-empty error text, not as a flag.
    EXPECT_EQ(!launch.webPortError.isEmpty(), c.error) << shown;
    EXPECT_EQ(launch.words, c.words) << shown;
  }
}

}  // namespace
}  // namespace tarvix
