// Screenshots never destroy anything: names already taken are passed over, a shot is written
// whole or not at all, a failed one leaves nothing and keeps its number, and two programs
// writing into one folder at once lose nothing.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "platform/stop_signals.h"
#include "play/screenshot.h"
#include "tests/support/file_text.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;

constexpr int FRAME_W = 800;
constexpr int FRAME_H = 600;
// An 8-bit BMP of the frame: headers, 256 colours, rows already a multiple of 4 wide.
constexpr long FRAME_FILE_SIZE = 14 + 40 + 256 * 4 + FRAME_W * FRAME_H;
constexpr long PAGE = 4096;

using file_text::contents;
using file_text::write_file;

// Every entry of a folder, with what it is and holds: two listings differ when anything was
// made, removed or written there.
std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> entries;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string what = e.path().filename().string();
        if (e.is_symlink())
            what += " -> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            what += "/";
        else
            what += " = " + contents(e.path());
        entries.insert(what);
    }
    return entries;
}

// A private folder made current for the test, and a frame to shoot.
class ScreenshotTest : public testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        home = fs::current_path();
        char name[] = "/tmp/vexilor-shots.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        fs::current_path(folder);
        frame = create_bitmap_ex(8, FRAME_W, FRAME_H);
        clear_to_color(frame, 5);
    }
    void TearDown() override {
        destroy_bitmap(frame);
        fs::current_path(home);
        if (mounted)
            umount((folder / "disk").c_str());
        fs::remove_all(folder);
    }

    // Whether a name holds a whole screenshot of `frame`.
    bool whole_shot(const std::string& name) {
        PALETTE palette;
        BITMAP* shot = load_bitmap(name.c_str(), palette);
        bool same = shot && shot->w == FRAME_W && shot->h == FRAME_H &&
                    fs::file_size(name) == static_cast<std::uintmax_t>(FRAME_FILE_SIZE);
        for (int y = 0; same && y < FRAME_H; y += 13)
            same = getpixel(shot, y % FRAME_W, y) == getpixel(frame, y % FRAME_W, y);
        if (shot)
            destroy_bitmap(shot);
        return same;
    }

    fs::path home;
    fs::path folder;
    bool mounted = false;
    FixtureDatafile data;
    BITMAP* frame = nullptr;
};

// Whatever already holds a name is left as it was, and the shot takes the next free number.
TEST_F(ScreenshotTest, WhatHoldsANameIsLeftAloneAndTheNextFreeNumberIsTaken) {
    const fs::path outside = folder / "elsewhere";
    fs::create_directory(outside);
    write_file(outside / "keep.txt", "the player's own");
    const struct {
        const char* what;
        void (*make)(const fs::path& outside);
    } holders[] = {
        {"an earlier screenshot", [](const fs::path&) { write_file("vexilor000.bmp", "earlier"); }},
        {"a link to a file",
         [](const fs::path& o) { fs::create_symlink(o / "keep.txt", "vexilor000.bmp"); }},
        {"a dangling link",
         [](const fs::path& o) { fs::create_symlink(o / "gone.bmp", "vexilor000.bmp"); }},
        {"a folder", [](const fs::path&) { fs::create_directory("vexilor000.bmp"); }},
    };
    for (const auto& h : holders) {
        SCOPED_TRACE(h.what);
        h.make(outside);
        const std::set<std::string> before = listing(folder);
        const std::set<std::string> outside_before = listing(outside);

        EXPECT_EQ(save_screenshot(0, frame, data.palette()), 2);

        std::set<std::string> after = listing(folder);
        ASSERT_EQ(after.size(), before.size() + 1);
        for (const std::string& entry : before)
            EXPECT_EQ(after.count(entry), 1u) << entry;
        EXPECT_EQ(listing(outside), outside_before);
        EXPECT_TRUE(whole_shot("vexilor001.bmp"));
        fs::remove_all("vexilor000.bmp");
        fs::remove("vexilor001.bmp");
    }
}

// Free names between taken ones are used in turn; the number given back always moves past
// the name written.
TEST_F(ScreenshotTest, GapsAreFilledAndEachCallGoesOnFromTheLastNameWritten) {
    for (const char* taken : {"vexilor000.bmp", "vexilor002.bmp", "vexilor003.bmp"})
        write_file(taken, "earlier");
    EXPECT_EQ(save_screenshot(0, frame, data.palette()), 2);
    EXPECT_EQ(save_screenshot(2, frame, data.palette()), 5);
    EXPECT_TRUE(whole_shot("vexilor001.bmp"));
    EXPECT_TRUE(whole_shot("vexilor004.bmp"));
    EXPECT_EQ(contents("vexilor002.bmp"), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5);
}

// Past 999 the first field just grows: vexilor1000.bmp. At the last number there is nowhere
// to go, and nothing is written.
TEST_F(ScreenshotTest, PastTheThreeDigitsAndAtTheLastNumber) {
    write_file("vexilor999.bmp", "earlier");
    EXPECT_EQ(save_screenshot(999, frame, data.palette()), 1001);
    EXPECT_TRUE(whole_shot("vexilor1000.bmp"));

    write_file(screenshot_name(INT_MAX), "earlier");
    const std::set<std::string> before = listing(folder);
    EXPECT_EQ(save_screenshot(INT_MAX, frame, data.palette()), INT_MAX);
    EXPECT_EQ(listing(folder), before);
    fs::remove(screenshot_name(INT_MAX));
    EXPECT_EQ(save_screenshot(INT_MAX, frame, data.palette()), INT_MAX);
    EXPECT_TRUE(whole_shot(screenshot_name(INT_MAX)));
}

// Even root cannot make a file in a folder that is no more.
TEST_F(ScreenshotTest, AFolderThatCannotBeWrittenKeepsTheNumber) {
    fs::remove(folder);
    EXPECT_EQ(save_screenshot(7, frame, data.palette()), 7);
    fs::create_directory(folder);
}

// A full disk: a shot that runs out of room part of the way, and one that runs out only at
// the last flush of its file, leave nothing and keep their number; with room again, that same
// number is written.
TEST_F(ScreenshotTest, AFullDiskLeavesNothingAndKeepsTheNumber) {
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    const std::pair<long, const char*> sizes[] = {
        {16 * PAGE, "part of the way"},
        {FRAME_FILE_SIZE / PAGE * PAGE, "at the last flush"},
    };
    for (const auto& [bytes, where] : sizes) {
        SCOPED_TRACE(where);
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("vexilor-test", disk.c_str(), "tmpfs", 0, options.c_str()) != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                         << "); run as root to test a full disk";
        mounted = true;
        fs::current_path(disk);
        write_file("vexilor000.bmp", "earlier");
        const std::set<std::string> before = listing(disk);

        EXPECT_EQ(save_screenshot(0, frame, data.palette()), 0);
        EXPECT_EQ(listing(disk), before);

        const std::string roomy = "size=" + std::to_string(4 * FRAME_FILE_SIZE);
        ASSERT_EQ(mount("vexilor-test", disk.c_str(), "tmpfs", MS_REMOUNT, roomy.c_str()), 0);
        EXPECT_EQ(save_screenshot(0, frame, data.palette()), 2);
        EXPECT_TRUE(whole_shot("vexilor001.bmp"));
        EXPECT_EQ(contents("vexilor000.bmp"), "earlier");
        fs::current_path(folder);
        ASSERT_EQ(umount(disk.c_str()), 0);
        mounted = false;
    }
}

// Whether a child process, running `body` in the test's folder, ended by `signal` (0: exited
// with 0).
template <typename Body>
bool child_ends_by(int signal, Body body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return signal ? WIFSIGNALED(status) && WTERMSIG(status) == signal
                  : WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A shot over the file size limit (ulimit -f) is dropped as on a full disk, and the game lives
// on: the limit's signal does not end it.
TEST_F(ScreenshotTest, AShotOverTheFileSizeLimitIsDroppedAndTheGameGoesOn) {
    write_file("vexilor000.bmp", "earlier");
    const std::set<std::string> before = listing(folder);
    EXPECT_TRUE(child_ends_by(0, [this] {
        note_ignored_stop_signals();
        catch_stop_signals();
        const rlimit small = {FRAME_FILE_SIZE / 2, FRAME_FILE_SIZE / 2};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0 || save_screenshot(0, frame, data.palette()) != 0)
            std::_Exit(1);
    }));
    EXPECT_EQ(listing(folder), before);
}

// The ways out that cannot wait for the shot to finish remove its hidden file: a second
// stopping signal in the middle of the write (sent here from the limit's signal, which comes
// exactly there), and an exit from another thread, as Xlib's on a lost display.
TEST_F(ScreenshotTest, AnEndInTheMiddleOfAShotLeavesNoHiddenFile) {
    const std::set<std::string> before = listing(folder);
    EXPECT_TRUE(child_ends_by(SIGTERM, [this] {
        note_ignored_stop_signals();
        catch_stop_signals();
        std::signal(SIGXFSZ, [](int) {
            std::raise(SIGTERM);
            std::raise(SIGTERM);
        });
        const rlimit small = {FRAME_FILE_SIZE / 2, FRAME_FILE_SIZE / 2};
        setrlimit(RLIMIT_FSIZE, &small);
        save_screenshot(0, frame, data.palette());
    }));
    EXPECT_EQ(listing(folder), before);

    EXPECT_TRUE(child_ends_by(0, [this] {
        note_ignored_stop_signals();
        catch_stop_signals();
        std::signal(SIGXFSZ, [](int) { std::exit(0); });
        const rlimit small = {FRAME_FILE_SIZE / 2, FRAME_FILE_SIZE / 2};
        setrlimit(RLIMIT_FSIZE, &small);
        save_screenshot(0, frame, data.palette());
        std::_Exit(1);
    }));
    EXPECT_EQ(listing(folder), before);
}

// Several programs shooting into one folder at the same moment: every shot of each one is
// there, whole, under a name of its own.
TEST_F(ScreenshotTest, ProgramsShootingIntoOneFolderAtOnceLoseNothing) {
    constexpr int PROGRAMS = 4;
    constexpr int SHOTS = 12;
    BITMAP* small = create_bitmap_ex(8, 64, 8);
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    for (int p = 0; p < PROGRAMS; ++p) {
        if (fork() != 0)
            continue;
        close(go[1]);
        char byte;
        if (read(go[0], &byte, 1) != 0)
            _exit(3);
        std::int32_t number = 0;
        for (int s = 0; s < SHOTS; ++s) {
            clear_to_color(small, 0);
            putpixel(small, p, 0, 1);
            putpixel(small, s, 1, 1);
            number = save_screenshot(number, small, data.palette());
        }
        _exit(number >= SHOTS ? 0 : 4);
    }
    close(go[0]);
    close(go[1]);  // all start together
    for (int p = 0; p < PROGRAMS; ++p) {
        int status = 0;
        wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    destroy_bitmap(small);

    std::set<std::pair<int, int>> shots;
    int files = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        ++files;
        PALETTE palette;
        BITMAP* shot = load_bitmap(e.path().c_str(), palette);
        ASSERT_NE(shot, nullptr) << e.path();
        int program = -1, number = -1;
        for (int x = 0; x < shot->w; ++x) {
            if (getpixel(shot, x, 0) == 1)
                program = x;
            if (getpixel(shot, x, 1) == 1)
                number = x;
        }
        destroy_bitmap(shot);
        shots.insert({program, number});
    }
    EXPECT_EQ(files, PROGRAMS * SHOTS);
    EXPECT_EQ(shots.size(), static_cast<std::size_t>(PROGRAMS * SHOTS));
}

}  // namespace
