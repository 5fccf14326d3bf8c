// The game's settings: one rule for every number of the [vexilor] section, the line a bad
// value gives, and the player's documents and the installed configuration listing the table.
#include <gtest/gtest.h>

#include <allegro.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "tests/support/case_names.h"
#include "tests/support/headless.h"

namespace {

using case_names::operator<<;

// Makes the text Allegro's current configuration in place of the one read from disk, so no test
// depends on a file. The lines about bad values still say allegro.cfg, whatever the source of the
// text.
void use_config(const std::string& text) {
    set_config_data(text.c_str(), static_cast<int>(text.size()));
}

// One value written for one setting, and both things that must follow: what setting() gives
// afterwards and whether load_settings() speaks of it.
struct NumberCase {
    const char* name;
    const char* setting;
    const char* value;
    int taken;  // the value the setting then has
    // True expects exactly one line from load_settings(), false expects none.
    bool refused;
};

class SettingNumbers : public testing::TestWithParam<NumberCase> {
  protected:
    void SetUp() override { headless::init_allegro(); }
    // Loaded values outlive a change of the configuration, so emptying it is not enough: the
    // second load puts every setting back to its default for the tests that follow.
    void TearDown() override {
        use_config("");
        load_settings();
    }
};

TEST_P(SettingNumbers, AreDecimalWithinTheirRangeOrTheDefaultWithOneLine) {
    const NumberCase& c = GetParam();
    // The other settings are absent from this text. An absent setting gives no line, so the count
    // below speaks for this value alone.
    use_config(std::string("[vexilor]\n") + c.setting + " = " + c.value + "\n");
    const std::vector<std::string> lines = load_settings();
    EXPECT_EQ(setting(c.setting), c.taken);
    // The count tells apart cases the value cannot: for frame_limit both "-0" and "+60" end as 0,
    // the first accepted as written, the second refused for the default.
    EXPECT_EQ(lines.size(), c.refused ? 1u : 0u);
}

// A refused value becomes the default and is not pulled to the nearest limit: button_pause = 32
// gives 7, not 31. A leading zero does not make a number octal, so 010 is 10 and not 8, and a
// number too long for a long is refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingNumbers,
    testing::Values(NumberCase{"LeadingZerosAreDecimal", "button_fire", "08", 8, false},
                    NumberCase{"OctalLooksDecimal", "button_fire", "010", 10, false},
                    NumberCase{"HexadecimalIsRefused", "button_fire", "0x3", 0, true},
                    NumberCase{"TheBottomOfTheRange", "button_fire", "-1", -1, false},
                    NumberCase{"BelowTheRange", "button_fire", "-2", 0, true},
                    NumberCase{"TheTopOfTheRange", "button_pause", "31", 31, false},
                    NumberCase{"AboveTheRange", "button_pause", "32", 7, true},
                    NumberCase{"PlusSignIsRefused", "frame_limit", "+60", 0, true},
                    NumberCase{"SpacesAroundAreNothing", "frame_limit", "60  ", 60, false},
                    NumberCase{"ANegativeZero", "frame_limit", "-0", 0, false},
                    NumberCase{"NoMinusInTheMiddle", "frame_limit", "6-0", 0, true},
                    NumberCase{"PastALong", "frame_limit", "99999999999999999999999", 0, true},
                    NumberCase{"HiscoresOn", "hiscores", "1", 1, false},
                    NumberCase{"HiscoresIsOnOrOff", "hiscores", "2", 0, true}),
    case_names::by_name);

class SettingLines : public testing::Test {
  protected:
    void SetUp() override { headless::init_allegro(); }
    void TearDown() override {
        use_config("");
        load_settings();
    }
};

TEST_F(SettingLines, ShowControlBytesAsQuestionMarksAndCutALongValue) {
    // Only the escape byte becomes a question mark; the printable rest of the sequence, [2J,
    // stays. Of the 300 sevens the line keeps 40 and then three dots, so a long value cannot flood
    // the terminal.
    use_config("[vexilor]\nframe_limit = 6\x1b[2J0\nbutton_fire = " + std::string(300, '7') +
               "x\n");
    EXPECT_EQ(load_settings(),
              (std::vector<std::string>{
                  "vexilor: allegro.cfg: [vexilor] frame_limit = 6?[2J0 no es valido (de 0 a "
                  "1000); se usa 0",
                  "vexilor: allegro.cfg: [vexilor] button_fire = " + std::string(40, '7') +
                      "... no es valido (de -1 a 31); se usa 0"}));
}

TEST_F(SettingLines, AreReadOnceSoALaterChangeOfTheFileIsNotSeen) {
    use_config("[vexilor]\nframe_limit = 60\n");
    load_settings();
    // Allegro now holds 30, but without another load_settings() the answer must still come from
    // the first load.
    use_config("[vexilor]\nframe_limit = 30\n");
    EXPECT_EQ(setting("frame_limit"), 60);
}

// The path is taken from the source folder, so the test may run from any directory. A file that
// cannot be opened gives an empty text, which then fails the comparison with the table.
std::string file_text(const std::string& path) {
    std::ifstream in(std::string(VEXILOR_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// From `start` (a line of the file) to the next line matching `end`.
std::string section(const std::string& text, const std::string& start, const std::regex& end) {
    const std::size_t from = text.find(start);
    if (from == std::string::npos)
        return "";
    // The search for the end begins after the heading, so the heading cannot match `end` itself.
    // With no later match the section runs to the end of the text.
    const std::string rest = text.substr(from + start.size());
    std::smatch next;
    return std::regex_search(rest, next, end) ? rest.substr(0, next.position()) : rest;
}

// The first capture of every match of `pattern`, and the second beside it.
std::map<std::string, std::string> captures(const std::string& text, const std::regex& pattern) {
    std::map<std::string, std::string> found;
    // size() counts the whole match as well, so more than 2 means the pattern has a second group.
    // A repeated first capture keeps the last value seen, and the map's order makes the order in
    // the document irrelevant.
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
        found[(*m)[1]] = m->size() > 2 ? (*m)[2].str() : "";
    return found;
}

std::map<std::string, std::string> table_defaults() {
    std::map<std::string, std::string> defaults;
    for (const SettingInfo& s : setting_table())
        defaults[s.name] = default_text(s);
    return defaults;
}

std::map<std::string, std::string> table_helps() {
    std::map<std::string, std::string> helps;
    for (const SettingInfo& s : setting_table())
        helps[s.name] = s.help;
    return helps;
}

// Works on its own copy. Empty values are what captures() gives for a pattern with one group, so
// the two maps can be compared.
std::map<std::string, std::string> names_only(std::map<std::string, std::string> m) {
    for (auto& [name, value] : m)
        value = "";
    return m;
}

TEST(SettingDocuments, TheInstalledConfigurationGivesEverySettingItsHelpAndDefault) {
    const std::string cfg =
        section(file_text("packaging/settings.cfg"), "[vexilor]\n", std::regex("\\n\\["));
    // Each match uses up the newline after the value, so a setting on the very next line would be
    // missed; the help line between two settings prevents that.
    EXPECT_EQ(captures(cfg, std::regex("\\n# ([a-z_]+) = (-?[0-9A-Z_]+)\\n")), table_defaults());
    // Here the help text is the key, so two settings sharing one help would fall together and make
    // the count too small.
    EXPECT_EQ(captures(cfg, std::regex("# ([^\\n]*)\\n# ([a-z_]+) = ")).size(),
              setting_table().size());
    std::map<std::string, std::string> helps;
    for (const auto& [help, name] : captures(cfg, std::regex("# ([^\\n]*)\\n# ([a-z_]+) = ")))
        helps[name] = help;
    EXPECT_EQ(helps, table_helps());
}

TEST(SettingDocuments, TheReadmeAndTheManualPageListEverySettingAndNoOther) {
    const std::string readme =
        section(file_text("README.md"), "\n### Every setting\n", std::regex("\\n#"));
    // The default may stand with or without backquotes. Comparing whole maps fails on a row too
    // many as well as on one missing.
    EXPECT_EQ(captures(readme, std::regex("\\n\\| `([a-z_]+)` \\|[^|]*\\| `?(-?[0-9A-Z_]+)`? \\|")),
              table_defaults());
    const std::string manual = section(file_text("packaging/vexilor.6.in"), "\n.SS Settings\n",
                                       std::regex("\\n\\.S[HS] "));
    EXPECT_EQ(captures(manual, std::regex("\\n\\.TP[^\\n]*\\n\\.B ([a-z_]+)\\n")),
              names_only(table_defaults()));
}

}  // namespace
