// The command line: with no argument the game plays as it always did; --window and --fullscreen
// choose the screen for one start, --scale its scale, --practice the stage second every life
// starts at; --help
// and --version answer without playing; anything else is refused with one line that is safe
// to print.
#include <gtest/gtest.h>

#include <allegro.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "play/level_loop.h"
#include "shell/command_line.h"
#include "tests/support/case_names.h"

namespace {

using Action = CommandLine::Action;

// Rows of this type go through read() and AreReadInOrder compares the result field by field. The
// last two fields have defaults, so a PLAY row that leaves them out still checks that no practice
// second and no scale crept in from the other options.
struct Case {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    Action action;
    int graphics_card;  // when the action is PLAY
    // Second 0 is a real starting point (PracticeFromTheStart), so playing without practice needs
    // a value of its own outside 0 to 126.
    std::int32_t practice_second = NO_PRACTICE;
    // Empty when no --scale was given. That differs from 0, which the option accepts as a scale
    // (ScaleTheLargestThatFits).
    std::optional<int> scale = std::nullopt;
};

using case_names::operator<<;

// Arguments are read from left to right. Among options that set something the last one counts, so
// "--scale 3 --scale 02" gives 2. The first answer or error ends the matter: "--version --help" is
// VERSION, and "--bogus --help" is refused although help follows. Numbers are plain decimal digits
// within their range: 126 and 007 pass, while 127, +5, -0, 0x10 and "98 " do not. Options that
// cannot go together, such as --demo with --practice, are refused too.
const Case cases[] = {
    {"NoArgumentLeavesTheChoiceToAllegroCfg", {}, Action::PLAY, GFX_AUTODETECT},
    {"Window", {"--window"}, Action::PLAY, GFX_AUTODETECT_WINDOWED},
    {"Fullscreen", {"--fullscreen"}, Action::PLAY, GFX_AUTODETECT_FULLSCREEN},
    {"TheLastScreenCounts", {"--window", "--fullscreen"}, Action::PLAY, GFX_AUTODETECT_FULLSCREEN},
    {"TheLastScreenCountsTheOtherWay",
     {"--fullscreen", "--window"},
     Action::PLAY,
     GFX_AUTODETECT_WINDOWED},
    {"Help", {"--help"}, Action::HELP, 0},
    {"Version", {"--version"}, Action::VERSION, 0},
    {"HelpAfterAScreen", {"--window", "--help"}, Action::HELP, 0},
    {"TheFirstAnswerDecides", {"--version", "--help"}, Action::VERSION, 0},
    {"HelpBeforeAnUnknownOne", {"--help", "--bogus"}, Action::HELP, 0},
    {"UnknownBeforeHelp", {"--bogus", "--help"}, Action::REFUSE, 0},
    {"UnknownAfterAScreen", {"--window", "--bogus"}, Action::REFUSE, 0},
    {"ShortFormsAreNotOptions", {"-h"}, Action::REFUSE, 0},
    {"CaseMatters", {"--Window"}, Action::REFUSE, 0},
    {"NoValueTaken", {"--window=yes"}, Action::REFUSE, 0},
    {"APrefixIsNotTheOption", {"--win"}, Action::REFUSE, 0},
    {"AFileName", {"vexilor.dat"}, Action::REFUSE, 0},
    {"AnEmptyArgument", {""}, Action::REFUSE, 0},
    {"TheEndOfOptionsMark", {"--"}, Action::REFUSE, 0},
    {"PracticeAtTheHalt", {"--practice", "98"}, Action::PLAY, GFX_AUTODETECT, 98},
    {"PracticeFromTheStart", {"--practice", "0"}, Action::PLAY, GFX_AUTODETECT, 0},
    {"PracticeAtTheBoss", {"--practice", "126"}, Action::PLAY, GFX_AUTODETECT, 126},
    {"PracticeLeadingZeros", {"--practice", "007"}, Action::PLAY, GFX_AUTODETECT, 7},
    {"PracticeAfterAWindow",
     {"--window", "--practice", "40"},
     Action::PLAY,
     GFX_AUTODETECT_WINDOWED,
     40},
    {"PracticeBeforeFullscreen",
     {"--practice", "40", "--fullscreen"},
     Action::PLAY,
     GFX_AUTODETECT_FULLSCREEN,
     40},
    {"TheLastPracticeCounts",
     {"--practice", "5", "--practice", "60"},
     Action::PLAY,
     GFX_AUTODETECT,
     60},
    {"PracticeThenHelp", {"--practice", "5", "--help"}, Action::HELP, 0},
    {"PracticeWithoutSeconds", {"--practice"}, Action::REFUSE, 0},
    {"PracticeWithoutSecondsAfterAScreen", {"--window", "--practice"}, Action::REFUSE, 0},
    {"PracticePastTheBoss", {"--practice", "127"}, Action::REFUSE, 0},
    {"PracticeNegative", {"--practice", "-1"}, Action::REFUSE, 0},
    {"PracticeMinusZero", {"--practice", "-0"}, Action::REFUSE, 0},
    {"PracticePlusSign", {"--practice", "+5"}, Action::REFUSE, 0},
    {"PracticeNotANumber", {"--practice", "halt"}, Action::REFUSE, 0},
    {"PracticeTrailingGarbage", {"--practice", "98s"}, Action::REFUSE, 0},
    {"PracticeTrailingSpace", {"--practice", "98 "}, Action::REFUSE, 0},
    {"PracticeLeadingSpace", {"--practice", " 98"}, Action::REFUSE, 0},
    {"PracticeFraction", {"--practice", "98.5"}, Action::REFUSE, 0},
    {"PracticeHex", {"--practice", "0x10"}, Action::REFUSE, 0},
    {"PracticeEmpty", {"--practice", ""}, Action::REFUSE, 0},
    {"PracticePastAnyInteger", {"--practice", "99999999999999999999"}, Action::REFUSE, 0},
    {"PracticeTakesNoOptionForItsValue", {"--practice", "--window"}, Action::REFUSE, 0},
    {"PracticeValueInTheSameArgument", {"--practice=98"}, Action::REFUSE, 0},
    {"RecordWithoutAFile", {"--record"}, Action::REFUSE, 0},
    {"RecordAnEmptyName", {"--record", ""}, Action::REFUSE, 0},
    {"ReplayWithoutAFile", {"--window", "--replay"}, Action::REFUSE, 0},
    {"RecordWhileReplaying", {"--record", "a", "--replay", "b"}, Action::REFUSE, 0},
    {"RecordTheDemo", {"--demo", "--record", "a"}, Action::REFUSE, 0},
    {"PracticeInAReplay", {"--replay", "a", "--practice", "98"}, Action::REFUSE, 0},
    {"PracticeInTheDemo", {"--practice", "98", "--demo"}, Action::REFUSE, 0},
    {"ScaleTwo", {"--scale", "2"}, Action::PLAY, GFX_AUTODETECT, NO_PRACTICE, 2},
    {"ScaleTheLargestThatFits", {"--scale", "0"}, Action::PLAY, GFX_AUTODETECT, NO_PRACTICE, 0},
    {"ScaleAtTheTop", {"--scale", "32"}, Action::PLAY, GFX_AUTODETECT, NO_PRACTICE, 32},
    {"TheLastScaleCounts",
     {"--scale", "3", "--window", "--scale", "02"},
     Action::PLAY,
     GFX_AUTODETECT_WINDOWED,
     NO_PRACTICE,
     2},
    {"ScaleWithPractice",
     {"--practice", "98", "--scale", "3"},
     Action::PLAY,
     GFX_AUTODETECT,
     98,
     3},
    {"ScaleWithoutAValue", {"--scale"}, Action::REFUSE, 0},
    {"ScalePastTheTop", {"--scale", "33"}, Action::REFUSE, 0},
    {"ScaleNegative", {"--scale", "-2"}, Action::REFUSE, 0},
    {"ScaleNotANumber", {"--scale", "dos"}, Action::REFUSE, 0},
    {"ScaleEmpty", {"--scale", ""}, Action::REFUSE, 0},
    {"ScaleFraction", {"--scale", "1.5"}, Action::REFUSE, 0},
    {"ScaleTakesNoOptionForItsValue", {"--scale", "--window"}, Action::REFUSE, 0},
};

// Puts a program name in front, as main would receive it, so the arguments under test begin at
// index 1 and an empty list still gives a count of 1. No null pointer closes the array, so the
// reader has to stop at the count.
CommandLine read(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv{"vexilor"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return read_command_line(static_cast<int>(argv.size()), argv.data());
}

// Adds nothing to its base; it gives TEST_P and INSTANTIATE_TEST_SUITE_P below the suite name that
// joins them.
class CommandLineCases : public testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, AreReadInOrder) {
    const Case& c = GetParam();
    const CommandLine line = read(c.arguments);
    EXPECT_EQ(line.action, c.action);
    // The other actions start no game, and their rows hold 0 as a filler for the screen, so these
    // fields are compared for PLAY alone.
    if (c.action == Action::PLAY) {
        EXPECT_EQ(line.graphics_card, c.graphics_card);
        EXPECT_EQ(line.practice_second, c.practice_second);
        EXPECT_EQ(line.scale, c.scale);
    }
    // Whatever was wrong, the message has to point to the help and fit on one line. The full
    // wording is pinned by the separate tests below, so a new kind of refusal needs no more than a
    // row in the table to get these two checks.
    if (c.action == Action::REFUSE) {
        EXPECT_NE(line.refusal.find("vexilor --help"), std::string::npos) << line.refusal;
        EXPECT_EQ(line.refusal.find('\n'), std::string::npos) << line.refusal;
    } else {
        EXPECT_EQ(line.refusal, "");
    }
}

// gtest wants test names to be unique within a suite and made of letters, digits and underscores,
// so a new row's name should keep to that.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineCases, testing::ValuesIn(cases),
                         case_names::by_name);

// The leading dashes choose the wording: "--bogus" is called an unknown option, while "nivel2" is
// told that the game takes no arguments.
TEST(CommandLine, TheRefusalNamesTheArgumentAndSaysWhetherItLooksLikeAnOption) {
    EXPECT_EQ(read({"--bogus"}).refusal,
              "vexilor: opcion desconocida: --bogus (vexilor --help muestra las que hay)");
    EXPECT_EQ(read({"nivel2"}).refusal,
              "vexilor: el juego no toma argumentos: nivel2 (vexilor --help muestra sus opciones)");
}

TEST(CommandLine, TheRefusalSendsNoControlCharacterToTheTerminal) {
    // A clear-screen sequence, a bell, a carriage return and DEL, as a script might pass them.
    const std::string refusal = read({"--\x1b[2J\a\r\x7f"}).refusal;
    // Each control character becomes one question mark and the printable ones stay. ESC turns into
    // the first mark, "[2J" is left as harmless text, and the bell, carriage return and DEL make
    // the last three.
    EXPECT_EQ(refusal,
              "vexilor: opcion desconocida: --?[2J??? (vexilor --help muestra las que hay)");
}

// Covers a number past the end, a value with control characters in it and a missing value. The
// value is quoted through the same replacement as an unknown option, so "9", ESC, "[2J" and a bell
// come out as "9?[2J?".
TEST(CommandLine, APracticeRefusalNamesTheValueAndTheSecondsThereAre) {
    EXPECT_EQ(read({"--practice", "200"}).refusal,
              "vexilor: --practice toma un segundo de la etapa de 0 a 126, no 200 (vexilor --help "
              "muestra sus opciones)");
    EXPECT_EQ(read({"--practice", "9\x1b[2J\a"}).refusal,
              "vexilor: --practice toma un segundo de la etapa de 0 a 126, no 9?[2J? (vexilor "
              "--help muestra sus opciones)");
    // With nothing after the option there is no value to quote, so the wording changes to say that
    // one is needed.
    EXPECT_EQ(read({"--practice"}).refusal,
              "vexilor: --practice necesita el segundo de la etapa, de 0 a 126 (vexilor --help "
              "muestra sus opciones)");
}

TEST(CommandLine, AScaleRefusalNamesTheValueAndTheScalesThereAre) {
    EXPECT_EQ(read({"--scale", "x\x1b"}).refusal,
              "vexilor: --scale toma una escala de 0 a 32, no x? (vexilor --help muestra sus "
              "opciones)");
    // The missing value is noticed at the end of the list even when a good option came before it.
    EXPECT_EQ(read({"--window", "--scale"}).refusal,
              "vexilor: --scale necesita la escala, de 0 a 32 (vexilor --help muestra sus "
              "opciones)");
}

struct FileCase {
    const char* name;
    std::vector<const char*> arguments;
    const char* record_path;
    const char* replay_path;
    int graphics_card;
    std::int32_t practice_second;
};

class FileOptions : public testing::TestWithParam<FileCase> {};

// A file option takes the next argument as it stands, even one that looks like an option. In
// RecordAPracticeInAWindow the first "--window" becomes the file name and the second chooses the
// screen. --practice and --scale refuse the same argument, since it is no number.
TEST_P(FileOptions, TakeTheNextArgumentAndGoWithTheScreenAndPractice) {
    const FileCase& c = GetParam();
    const CommandLine line = read(c.arguments);
    // Stops here on any other action, because the fields below are worth comparing only when the
    // game would play.
    ASSERT_EQ(line.action, Action::PLAY) << line.refusal;
    EXPECT_EQ(line.record_path, c.record_path);
    EXPECT_EQ(line.replay_path, c.replay_path);
    EXPECT_EQ(line.graphics_card, c.graphics_card);
    EXPECT_EQ(line.practice_second, c.practice_second);
}

// --demo fills the same field as --replay, with DEMO_REPLAY as its path. The -1 in the last column
// is the practice second expected when none was asked for.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FileOptions,
    testing::Values(
        FileCase{"Record", {"--record", "game.replay"}, "game.replay", "", GFX_AUTODETECT, -1},
        FileCase{"RecordAPracticeInAWindow",
                 {"--practice", "98", "--record", "--window", "--window"},
                 "--window",
                 "",
                 GFX_AUTODETECT_WINDOWED,
                 98},
        FileCase{"Replay",
                 {"--fullscreen", "--replay", "a b"},
                 "",
                 "a b",
                 GFX_AUTODETECT_FULLSCREEN,
                 -1},
        FileCase{"Demo", {"--demo", "--window"}, "", DEMO_REPLAY, GFX_AUTODETECT_WINDOWED, -1}),
    case_names::by_name);

TEST(CommandLine, TheHelpNamesEveryOption) {
    const std::string help = command_line_help();
    // Each entry is a whole command line that must be accepted, so options that need a value bring
    // one. The list is kept by hand: a new option is checked against the help only once it is
    // added here.
    const std::vector<std::vector<const char*>> options = {
        {"--window"},      {"--fullscreen"},  {"--practice", "98"}, {"--help"},      {"--version"},
        {"--record", "a"}, {"--replay", "a"}, {"--demo"},           {"--scale", "2"}};
    for (const auto& arguments : options) {
        const std::string option = arguments.front();
        EXPECT_NE(read(arguments).action, Action::REFUSE) << option;
        // The two spaces before and the one after match an option set out as an entry of its own,
        // so a mention inside a longer word or right after a single space does not count.
        EXPECT_NE(help.find("  " + option + " "), std::string::npos) << option;
    }
    // The same bounds as in the practice refusals above; if the last second changes, both have to
    // follow.
    EXPECT_NE(help.find("de 0 a 126"), std::string::npos);
    EXPECT_EQ(help.back(), '\n');
}

TEST(CommandLine, TheVersionLineComesFirst) {
    const std::string version = command_line_version();
    // Without a newline find gives npos and substr returns the whole text, which then has to match
    // as a single line.
    const std::string first = version.substr(0, version.find('\n'));
    // regex_match has to cover the entire line: "vexilor 1.2" passes, while "vexilor 1." or any
    // words after the number fail.
    EXPECT_TRUE(std::regex_match(first, std::regex("vexilor [0-9]+(\\.[0-9]+)*"))) << first;
    EXPECT_NE(version.find("GPL-2.0-or-later"), std::string::npos);
}

}  // namespace
