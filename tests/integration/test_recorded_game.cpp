// A game recorded through the main cycle, as --record records it, plays back through the
// replay path to the same end, whatever the pace of the frames it is replayed at, with the
// same screenshots, and wherever the random sequence stands when it starts; a pad pulled out
// and a stall in the recorded game change nothing of that.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "built_datafile.h"
#include "platform/controls.h"
#include "platform/random_draw.h"
#include "play/frame_feed.h"
#include "shell/command_line.h"
#include "shell/main_cycle.h"
#include "tests/support/case_names.h"
#include "tests/support/file_text.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "ticks/ticks.h"

namespace {

using case_names::operator<<;
namespace fs = std::filesystem;

// Long enough for the first waves, a capsule or two and a pause.
constexpr long GAME_MS = 14000;
constexpr long PAD_IN_MS = 2000;
constexpr long PAD_OUT_MS = 4000;
constexpr long STALL_AT_MS = 7000;
constexpr long STALL_MS = 1500;

// From the menu: Space on 1PLAYER, then fire held, a weave, the bar's cursor moved and bought,
// a pad plugged in and pulled out, a pause, a stall and a screenshot on the way, and ESC to
// end the game.
class Player {
  public:
    explicit Player(long frame_us) : frame_us_(frame_us) {}

    void poll() {
        headless::advance_us(frame_us_);
        now_us_ += frame_us_;
        const long ms = now_us_ / 1000;
        if (!started_) {
            headless::push_key(KEY_A);
            headless::push_key(KEY_SPACE);
            started_ = true;
            return;
        }
        key[KEY_SPACE] = ms > 1000;
        key[KEY_UP] = ms % 3000 < 700;
        key[KEY_DOWN] = ms % 3000 > 1500 && ms % 3000 < 2100;
        key[KEY_N] = ms % 4000 > 3800;
        key[KEY_M] = ms > 6000 && ms % 4000 < 150;
        press_once(ms, 5000, KEY_F1);
        press_once(ms, 5800, KEY_F1);
        press_once(ms, 9000, KEY_F8);
        use_a_pad(ms);
        // The process stopped for a second and a half, as by SIGSTOP and SIGCONT.
        if (ms >= STALL_AT_MS && !stalled_) {
            stalled_ = true;
            headless::stop_ms(STALL_MS);
        }
        key[KEY_ESC] = ms > GAME_MS;
        if (ms > GAME_MS + 1000)
            headless::push_key(KEY_F12);
    }

  private:
    // A pad plugged in, steering up and down, then pulled out while its stick is held.
    void use_a_pad(long ms) {
        if (ms >= PAD_IN_MS && !pad_in_) {
            pad_in_ = true;
            headless::insert_pad(1, 8);
        }
        if (pad_in_ && !pad_out_)
            headless::set_pad_axis(0, 1, ms % 1000 < 500 ? -1 : 1);
        if (ms >= PAD_OUT_MS && !pad_out_) {
            pad_out_ = true;
            headless::pull_pad();
        }
    }

    // Down for 150 ms from `at`, typed into the buffer as it goes down.
    void press_once(long ms, long at, int scancode) {
        const bool down = ms >= at && ms < at + 150;
        if (down && !key[scancode])
            headless::push_key(scancode);
        key[scancode] = down;
    }

    long frame_us_;
    long now_us_ = 0;
    bool started_ = false;
    bool stalled_ = false;
    bool pad_in_ = false;
    bool pad_out_ = false;
};

struct Paces {
    const char* name;
    long record_frame_us;
    long replay_frame_us;
};

class RecordedGame : public BuiltDatafileSuite, public testing::WithParamInterface<Paces> {
  protected:
    void SetUp() override {
        BuiltDatafileSuite::SetUp();
        folder_ = fs::temp_directory_path() /
                  ("vexilor-recorded-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::create_symlink(VEXILOR_DATAFILE, folder_ / "vexilor.dat");
        before_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override {
        for (int k = 0; k < KEY_MAX; ++k)
            key[k] = 0;
        headless::set_poll_hook(nullptr);
        fs::current_path(before_);
        fs::remove_all(folder_);
    }

    void record(long frame_us) {
        headless::reset();
        install_start_tickers();
        Player player(frame_us);
        headless::set_poll_hook([&] { player.poll(); });
        main_cycle(data, LifeOptions{}, "game.replay");
        headless::set_poll_hook(nullptr);
    }

    FrameFeed read_back() {
        std::uint64_t digest = 0;
        EXPECT_TRUE(file_digest("vexilor.dat", &digest));
        const ReplayRead read = read_replay_file("game.replay", game_version(), digest);
        EXPECT_TRUE(read.ok) << read.fault;
        FrameFeed feed;
        feed.recording = read.recording;
        return feed;
    }

    // Replayed at `frame_us` a frame; the viewer presses nothing.
    void replay(FrameFeed* feed, long frame_us) {
        headless::reset();
        for (int k = 0; k < KEY_MAX; ++k)
            key[k] = 0;
        install_start_tickers();
        headless::set_poll_hook([frame_us] { headless::advance_us(frame_us); });
        replay_game(data, feed);
        headless::set_poll_hook(nullptr);
    }

    fs::path folder_;
    fs::path before_;
};

TEST_P(RecordedGame, PlaysBackToTheSameEndWithTheSameScreenshot) {
    record(GetParam().record_frame_us);
    ASSERT_GT(headless::pad_polls(), 0) << "the game never took the pad up";
    FrameFeed feed = read_back();
    ASSERT_EQ(feed.recording.lives.size(), 1u);
    const RecordedLife& life = feed.recording.lives[0];
    ASSERT_FALSE(life.end.stopped);
    ASSERT_GT(life.end.score, 0) << "the player shot nothing down";
    ASSERT_TRUE(fs::exists("vexilor000.bmp")) << "F8 wrote no screenshot";
    long pauses = 0;
    for (const FrameRun& run : life.runs)
        pauses += run.frame.pause_ms != NO_PAUSE;
    ASSERT_EQ(pauses, 1) << "the pause was not recorded";

    // Any other draws of rand() before it, more than the recording made or fewer.
    for (int i = 0; i < 5000; ++i)
        draw_random();
    replay(&feed, GetParam().replay_frame_us);
    EXPECT_TRUE(feed.diverged_lives.empty()) << "life " << feed.diverged_lives[0];
    EXPECT_EQ(feed.lives_started, 1u);
    ASSERT_TRUE(fs::exists("vexilor001.bmp")) << "the replay wrote no screenshot";
    EXPECT_EQ(file_text::contents("vexilor000.bmp"), file_text::contents("vexilor001.bmp"));
}

TEST_P(RecordedGame, ReplayedControlsAloneSteerTheShip) {
    record(GetParam().record_frame_us);
    FrameFeed feed = read_back();
    // The same game with fire never held is another game: the check at its end says so.
    for (FrameRun& run : feed.recording.lives[0].runs)
        run.frame.controls &= ~(1u << static_cast<int>(Control::fire));
    replay(&feed, GetParam().replay_frame_us);
    EXPECT_EQ(feed.diverged_lives, std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordedGame,
                         testing::Values(Paces{"fast_frames_replayed_slow", 333, 16667},
                                         Paces{"slow_frames_replayed_fast", 16667, 333}),
                         case_names::by_name);

}  // namespace
