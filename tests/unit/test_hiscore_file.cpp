// The kept table's file: where it is found, kept whole on a full disk, a damaged one set
// aside, and two games writing at once keeping every entry.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "play/hiscore_file.h"
#include "tests/support/file_text.h"

namespace {

namespace fs = std::filesystem;

using file_text::contents;
using file_text::write_file;

// Checks the score table through real files, each fixture test working in a temporary folder of
// its own. Entries go in through add_to_hiscores and come back through load_hiscores, and the
// tests compare the returned table and complaints with the bytes and file names left on disk.
// Folder lookup is tested by changing the environment for a moment, a full disk with a small
// mounted tmpfs, and concurrent writing with two forked processes released through a pipe.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// An environment variable set for one test and put back after it.
class EnvSetting {
  public:
    // Copies the old value before setting the new one, because setenv or unsetenv may invalidate
    // the pointer getenv returned. A nullopt value removes the variable.
    EnvSetting(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        set(value);
    }
    // Puts back the exact earlier state: a variable that was unset is unset again, not left as an
    // empty string.
    ~EnvSetting() { set(old_); }

  private:
    void set(const std::optional<std::string>& value) {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class HiscoreFileTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/vexilor-hiscores.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        base = name;
        // Named but not created, so tests can see whether the code under test makes it.
        folder = (base / "vexilor").string();
    }
    void TearDown() override {
        // The unmount must come first: a folder cannot be removed while something is mounted on
        // it.
        if (mounted)
            umount(folder.c_str());
        fs::remove_all(base);
    }
    fs::path table_path() const { return fs::path(folder) / HISCORE_FILE_NAME; }

    fs::path base;
    std::string folder;
    bool mounted = false;
};

TEST(HiscoreFolder, TheDataHomeWhenAFullPathElseTheHomesSharedFolder) {
    // With neither variable set, the answer comes from the account itself. It is the expected
    // value for the relative HOME case below, and both variables are restored as the lambda
    // returns.
    const std::string account = [] {
        EnvSetting no_home("HOME", std::nullopt);
        EnvSetting no_data("XDG_DATA_HOME", std::nullopt);
        return hiscore_folder();
    }();
    ASSERT_FALSE(account.empty()) << "the account has a home";
    const struct {
        const char* what;
        std::optional<std::string> data_home;
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {"data home set", "/data", "/home/ana", "/data/vexilor"},
        {"data home relative", "data", "/home/ana", "/home/ana/.local/share/vexilor"},
        {"data home empty", "", "/home/ana", "/home/ana/.local/share/vexilor"},
        {"data home unset", std::nullopt, "/home/ana", "/home/ana/.local/share/vexilor"},
        {"home relative: the account's", std::nullopt, "ana", account},
    };
    for (const auto& c : cases) {
        EnvSetting data("XDG_DATA_HOME", c.data_home);
        EnvSetting home("HOME", c.home);
        EXPECT_EQ(hiscore_folder(), c.folder) << c.what;
    }
}

TEST_F(HiscoreFileTest, AnEntryIsKeptInAFolderMadeForItAndReadBack) {
    EXPECT_TRUE(load_hiscores(folder).table.entries.empty());
    EXPECT_FALSE(fs::exists(folder)) << "reading alone makes nothing";
    const HiscoreFile first = add_to_hiscores(folder, {300, "ANA"});
    EXPECT_TRUE(first.complaints.empty());
    EXPECT_EQ(first.place, 0);
    // The higher score goes in second and still gets place 0: places count from the top of the
    // table, not by order of arrival.
    const HiscoreFile second = add_to_hiscores(folder, {500, "LUZ"});
    EXPECT_EQ(second.place, 0);
    const HiscoreFile read = load_hiscores(folder);
    ASSERT_EQ(read.table.entries.size(), 2u);
    EXPECT_EQ(read.table.entries[0].initials, "LUZ");
    EXPECT_EQ(read.table.entries[1].initials, "ANA");
    EXPECT_EQ(contents(table_path()), "vexilor hiscores 1\n500 LUZ\n300 ANA\n");
    EXPECT_EQ(names_in(folder), (std::set<std::string>{HISCORE_FILE_NAME, HISCORE_LOCK_NAME}));
}

// Each damaged file is said in one line and kept whole under a name of its own, an earlier
// one set aside included; reading finds it as an entry does.
TEST_F(HiscoreFileTest, ADamagedFileIsSaidKeptAsideAndANewTableStarts) {
    fs::create_directories(folder);
    // The last line is cut short, with two initials and no newline. The 500 ABC line before it is
    // whole, yet the new table must hold NEW alone.
    const std::string first = "vexilor hiscores 1\n500 ABC\n300 AB";
    write_file(table_path(), first);
    const HiscoreFile added = add_to_hiscores(folder, {200, "NEW"});
    ASSERT_EQ(added.complaints.size(), 1u);
    const fs::path aside = fs::path(folder) / "hiscores-estropeado.txt";
    EXPECT_NE(added.complaints[0].find(aside.string()), std::string::npos) << added.complaints[0];
    EXPECT_EQ(added.complaints[0].find('\n'), std::string::npos);
    EXPECT_EQ(contents(aside), first);
    ASSERT_EQ(added.table.entries.size(), 1u);
    EXPECT_EQ(added.table.entries[0].initials, "NEW");

    // Split in two because a hex escape takes as many hex digits as follow, and the E would be
    // read as part of it.
    const std::string second =
        "\x7f"
        "ELF binary";
    write_file(table_path(), second);
    const HiscoreFile read = load_hiscores(folder);
    ASSERT_EQ(read.complaints.size(), 1u);
    EXPECT_TRUE(read.table.entries.empty());
    EXPECT_EQ(contents(aside), first);
    EXPECT_EQ(contents(fs::path(folder) / "hiscores-estropeado-2.txt"), second);
    EXPECT_FALSE(fs::exists(table_path()));
    // The load above moved the bad file away, so a second one finds no table and has nothing to
    // complain of.
    EXPECT_TRUE(load_hiscores(folder).complaints.empty());
}

// Out of room while writing, and at the very last byte: the table on disk is the old one,
// whole, no temporary file is left, and the entry is said not kept; with room it is kept.
TEST_F(HiscoreFileTest, AFullDiskLeavesTheTableAsItWas) {
    fs::create_directories(folder);
    // Mounting needs privileges, so without them the test is skipped rather than failed.
    if (mount("vexilor-test", folder.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                     << "); run as root to test a full disk";
    mounted = true;
    HiscoreFile kept = add_to_hiscores(folder, {900, "OLD"});
    ASSERT_TRUE(kept.complaints.empty());
    const std::string before = contents(table_path());
    // Filled to the last byte a page can hold.
    {
        // Flushing after each block makes a full disk show at once as a failed stream, which ends
        // the loop.
        std::ofstream filler(fs::path(folder) / "filler", std::ios::binary);
        const std::string block(512, 'x');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    // Taken with the filler in place, so a temporary file left by the refused write would show as
    // an extra name.
    const std::set<std::string> names = names_in(folder);
    const HiscoreFile refused = add_to_hiscores(folder, {1000, "NEW"});
    ASSERT_EQ(refused.complaints.size(), 1u);
    EXPECT_NE(refused.complaints[0].find("no se pudo guardar"), std::string::npos);
    EXPECT_EQ(contents(table_path()), before);
    EXPECT_EQ(names_in(folder), names);

    fs::remove(fs::path(folder) / "filler");
    kept = add_to_hiscores(folder, {1000, "NEW"});
    EXPECT_TRUE(kept.complaints.empty());
    EXPECT_EQ(contents(table_path()), "vexilor hiscores 1\n1000 NEW\n900 OLD\n");
}

// Two games ending at the same moment, again and again: every entry of both is kept.
TEST_F(HiscoreFileTest, TwoGamesWritingAtOnceBothKeepEveryEntry) {
    constexpr int ROUNDS = 20;
    // Two games of this many entries fill the table exactly, so no entry is pushed out by a better
    // one; this needs an even HISCORE_PLACES.
    constexpr int ENTRIES = HISCORE_PLACES / 2;
    for (int round = 0; round < ROUNDS; ++round) {
        // Starting without the folder makes the two games race to create it as well.
        fs::remove_all(folder);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t games[2];
        for (int g = 0; g < 2; ++g) {
            games[g] = fork();
            if (games[g] == 0) {
                // With its own write end closed, a child whose parent closes the pipe without
                // writing reads end of file and exits with 2, instead of waiting for ever.
                close(start[1]);
                char go;
                if (read(start[0], &go, 1) != 1)
                    std::_Exit(2);
                // Game 0 adds 100, 300, 500 and so on, game 1 adds 200, 400, 600, so no score
                // occurs twice.
                for (int i = 0; i < ENTRIES; ++i)
                    if (add_to_hiscores(folder, {100 * (1 + g + 2 * i), g ? "TWO" : "ONE"}).place <
                        0)
                        std::_Exit(1);
                // _Exit ends the child without running the exit handlers or the rest of the test
                // inherited from the parent.
                std::_Exit(0);
            }
        }
        close(start[0]);
        // Both children wait at the pipe for their byte: they start together.
        ASSERT_EQ(write(start[1], "go", 2), 2);
        close(start[1]);
        for (pid_t game : games) {
            int status = 0;
            waitpid(game, &status, 0);
            // Status 1 means an entry got no place in the table, 2 that the start byte never came.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const HiscoreTable table = load_hiscores(folder).table;
        // As the scores are all different, an entry lost to the other game's write leaves the set
        // smaller than the table's places.
        std::set<std::int32_t> scores;
        for (const HiscoreEntry& e : table.entries)
            scores.insert(e.score);
        ASSERT_EQ(scores.size(), static_cast<std::size_t>(HISCORE_PLACES)) << "round " << round;
    }
}

}  // namespace
