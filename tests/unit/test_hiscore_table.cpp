// The kept table's rules: its order and ties, which scores make it, and the text it is kept
// as, read back or refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/hiscore_table.h"

namespace {

// Entries go straight into the table without add_hiscore, so the caller must list the scores best
// first. The initials count up in list order: {500, 300} becomes AAA and AAB, which keeps equal
// scores apart when an order is compared.
HiscoreTable table_of(const std::vector<std::int32_t>& scores) {
    HiscoreTable t;
    char initials[] = "AAA";
    for (std::int32_t s : scores) {
        t.entries.push_back({s, initials});
        ++initials[2];
    }
    return t;
}

std::vector<std::string> initials_of(const HiscoreTable& t) {
    std::vector<std::string> out;
    for (const HiscoreEntry& e : t.entries)
        out.push_back(e.initials);
    return out;
}

struct PlaceCase {
    const char* what;
    std::vector<std::int32_t> kept;
    std::int32_t score;
    int place;
};

// The place is counted from 0 and -1 means refused. Each row asks hiscore_place first, while the
// table is still as kept, and add_hiscore must then report the same place.
TEST(HiscoreTable, AScoreEntersBelowEveryEqualOneAndAFullTableDropsItsLast) {
    const std::vector<PlaceCase> cases = {
        {"an empty table takes any score", {}, 100, 0},
        {"a score of 0 never enters", {}, 0, -1},
        {"the best goes first", {500, 300}, 600, 0},
        {"between two", {500, 300}, 400, 1},
        {"a tie goes below the score kept earlier", {500, 300, 300}, 300, 3},
        {"below all of a table not full", {500, 300}, 100, 2},
        {"a full table refuses what ties its last",
         {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
         100,
         -1},
        {"a full table takes what beats its last",
         {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
         101,
         9},
    };
    for (const PlaceCase& c : cases) {
        HiscoreTable t = table_of(c.kept);
        EXPECT_EQ(hiscore_place(t, c.score), c.place) << c.what;
        EXPECT_EQ(add_hiscore(&t, {c.score, "NEW"}), c.place) << c.what;
        // A refused score leaves the size alone and an accepted one adds an entry, up to
        // HISCORE_PLACES. With ten kept, 101 enters at place 9 and the size stays at ten.
        const std::size_t expected_size =
            c.place < 0 ? c.kept.size() : std::min<std::size_t>(c.kept.size() + 1, HISCORE_PLACES);
        // Stops the test on a wrong size, since the next check indexes the entries by place.
        ASSERT_EQ(t.entries.size(), expected_size) << c.what;
        if (c.place >= 0) {
            EXPECT_EQ(t.entries[c.place].initials, "NEW") << c.what;
        }
        for (std::size_t i = 1; i < t.entries.size(); ++i)
            EXPECT_GE(t.entries[i - 1].score, t.entries[i].score) << c.what;
    }
}

TEST(HiscoreTable, EqualScoresStandInTheOrderTheyWereKept) {
    HiscoreTable t;
    for (const char* who : {"ONE", "TWO", "TRI"})
        add_hiscore(&t, {700, who});
    // Added last but placed first, so the three tied entries must move down together without
    // changing their order.
    add_hiscore(&t, {900, "TOP"});
    EXPECT_EQ(initials_of(t), (std::vector<std::string>{"TOP", "ONE", "TWO", "TRI"}));
    EXPECT_EQ(best_score(t), 900);
    EXPECT_EQ(best_score(HiscoreTable{}), 0);
}

TEST(HiscoreTable, ItsTextReadsBackTheSameTable) {
    // The top score is the largest a signed 32-bit number holds, and the tied 5000s would show a
    // reader that reorders or drops equals.
    const HiscoreTable t = table_of({2147483647, 5000, 5000, 100});
    HiscoreTable back;
    ASSERT_TRUE(read_hiscore_text(hiscore_text(t), &back));
    EXPECT_EQ(initials_of(back), initials_of(t));
    ASSERT_EQ(back.entries.size(), 4u);
    EXPECT_EQ(back.entries[0].score, 2147483647);
    EXPECT_EQ(back.entries[3].score, 100);
    // Starts with one entry, so reading an empty table's text has to clear it; a reader that
    // merely succeeded would leave the 1 behind.
    HiscoreTable empty = table_of({1});
    ASSERT_TRUE(read_hiscore_text(hiscore_text(HiscoreTable{}), &empty));
    EXPECT_TRUE(empty.entries.empty());
}

TEST(HiscoreTable, AnythingButATableThisGameWroteIsRefusedAndChangesNothing) {
    const std::string header = "vexilor hiscores 1\n";
    // Scores run from 1000 down to 990, in order and well formed, so the count alone is a reason
    // to refuse them.
    const std::string eleven = [&] {
        std::string s = header;
        for (int i = 0; i < 11; ++i)
            s += std::to_string(1000 - i) + " ABC\n";
        return s;
    }();
    // 2147483648 is one more than the top score that the round trip above accepts.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"another program's file", "[sound]\ndigi_card = 0\n"},
        {"another version", "vexilor hiscores 2\n100 ABC\n"},
        {"cut in its last line", header + "500 ABC\n300 AB"},
        {"no newline at the end", header + "500 ABC"},
        {"out of order", header + "300 ABC\n500 ABD\n"},
        {"lower-case initials", header + "500 abc\n"},
        {"four initials", header + "500 ABCD\n"},
        {"a negative score", header + "-5 ABC\n"},
        {"a score of 0", header + "0 ABC\n"},
        {"a score past 32 bits", header + "2147483648 ABC\n"},
        {"no score", header + " ABC\n"},
        {"a blank line", header + "500 ABC\n\n"},
        {"eleven entries", eleven},
        {"control bytes", header + "500 A\x01C\n"},
    };
    for (const auto& [what, text] : cases) {
        // The single 42 is a witness: a reader that stored good lines before meeting a bad one
        // would change it or the size.
        HiscoreTable t = table_of({42});
        EXPECT_FALSE(read_hiscore_text(text, &t)) << what;
        ASSERT_EQ(t.entries.size(), 1u) << what;
        EXPECT_EQ(t.entries[0].score, 42) << what;
    }
}

}  // namespace
