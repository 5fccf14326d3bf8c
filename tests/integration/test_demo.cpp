// The attract demo, replayed through the game's own replay on the built datafile, plays as it
// was found: the halt's rocks fly, the boss falls, and the game ends where the recording does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "built_datafile.h"
#include "data/indexes.h"
#include "opaque_pixels.h"
#include "platform/controls.h"
#include "play/frame_feed.h"
#include "play/replay_file.h"
#include "shell/command_line.h"
#include "shell/main_cycle.h"
#include "tests/support/headless.h"
#include "ticks/ticks.h"

namespace {

// Named by the build: a package build maps the source paths that __FILE__ would give.
const char* const DEMO_REPLAY = VEXILOR_DEMO_REPLAY;
const char* const REMAKE =
    "the game no longer plays the demo as it was found: run scripts/update-demo and commit "
    "assets/demo/vexilor-demo.replay";

constexpr long FRAMES_PER_SECOND = 60;
constexpr long LOOK_EVERY_FRAMES = 15;
// The halt's rock spawners throw from stage second 99 until the landscape moves again at 119.
constexpr long HALT_FROM_FRAME = 100 * FRAMES_PER_SECOND;
constexpr long HALT_TO_FRAME = 118 * FRAMES_PER_SECOND;
// The demo runs on for four seconds after the boss's fall; the last two show no boss.
constexpr long BOSS_GONE_FOR_FRAMES = 2 * FRAMES_PER_SECOND;
// The boss stands this far from the right edge once it has come to its post.
constexpr int BOSS_POST_MARGIN = 30;
// A picture counts as shown when this share of the opaque pixels looked at are in place:
// shots and beams drawn over it hide a few.
constexpr int MATCH_PERCENT = 90;
constexpr int PIXELS_LOOKED_AT = 200;

// Every few opaque pixels of a picture, enough to tell it from anything else on the screen.
struct Sample {
    std::vector<int> dx, dy;
    std::vector<unsigned char> colour;
};

Sample sample_of(BITMAP* picture) {
    Sample s;
    int opaque_count = 0;
    for (int y = 0; y < picture->h; ++y)
        opaque_count += opaque_in_row(picture, y);
    const int every = std::max(1, opaque_count / PIXELS_LOOKED_AT);
    int n = 0;
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
            if (opaque(picture, x, y) && n++ % every == 0) {
                s.dx.push_back(x);
                s.dy.push_back(y);
                s.colour.push_back(picture->line[y][x]);
            }
    return s;
}

// Whether the sampled picture shows with its top-left at (x, y). The first pixel must be in
// place, which turns almost every other place down at once.
bool shows_at(BITMAP* frame, const Sample& s, int x, int y) {
    const int allowed_misses = static_cast<int>(s.dx.size()) * (100 - MATCH_PERCENT) / 100;
    int misses = 0;
    for (std::size_t i = 0; i < s.dx.size(); ++i) {
        const int px = x + s.dx[i], py = y + s.dy[i];
        const bool inside = px >= 0 && py >= 0 && px < frame->w && py < frame->h;
        if (!inside || frame->line[py][px] != s.colour[i]) {
            if (i == 0 || ++misses > allowed_misses)
                return false;
        }
    }
    return true;
}

bool shows_in_column(BITMAP* frame, const Sample& s, int x) {
    for (int y = 0; y < frame->h; ++y)
        if (shows_at(frame, s, x, y))
            return true;
    return false;
}

bool shows_anywhere(BITMAP* frame, const Sample& s) {
    for (int x = 0; x < frame->w; ++x)
        if (shows_in_column(frame, s, x))
            return true;
    return false;
}

// What the replayed frames showed, looked at every few frames.
class Watcher {
  public:
    explicit Watcher(DATAFILE* data)
        : boss_(sample_of(static_cast<BITMAP*>(data[obj::BOSS].dat))),
          rocks_{sample_of(static_cast<BITMAP*>(data[obj::ROCK_A].dat)),
                 sample_of(static_cast<BITMAP*>(data[obj::ROCK_B].dat))},
          boss_w_(static_cast<BITMAP*>(data[obj::BOSS].dat)->w) {}

    void poll() {
        headless::advance_ms(1);
        const long frame = headless::presents();
        if (frame == last_frame_ || frame % LOOK_EVERY_FRAMES != 0)
            return;
        last_frame_ = frame;
        look(headless::last_frame(), frame);
    }

    void look(BITMAP* picture, long frame) {
        if (shows_in_column(picture, boss_, picture->w - boss_w_ - BOSS_POST_MARGIN))
            last_boss_frame_ = frame;
        if (frame >= HALT_FROM_FRAME && frame <= HALT_TO_FRAME && !rock_seen_)
            rock_seen_ = shows_anywhere(picture, rocks_[0]) || shows_anywhere(picture, rocks_[1]);
    }

    long last_boss_frame() const { return last_boss_frame_; }
    bool rock_seen() const { return rock_seen_; }

  private:
    Sample boss_;
    Sample rocks_[2];
    int boss_w_;
    long last_frame_ = 0;
    long last_boss_frame_ = -1;
    bool rock_seen_ = false;
};

class Demo : public BuiltDatafileSuite {};

TEST_F(Demo, ReplaysAsFoundWithTheBossDestroyedAndTheGameEnded) {
    std::uint64_t datafile_digest = 0;
    ASSERT_TRUE(file_digest(VEXILOR_DATAFILE, &datafile_digest));
    ReplayRead read = read_replay_file(DEMO_REPLAY, game_version(), datafile_digest);
    ASSERT_TRUE(read.ok) << DEMO_REPLAY << ": " << read.fault << "; " << REMAKE;
    ASSERT_EQ(read.recording.lives.size(), 1u) << REMAKE;
    const RecordedLife& life = read.recording.lives.front();
    ASSERT_FALSE(life.runs.empty()) << REMAKE;
    const unsigned end_game = 1u << static_cast<int>(Control::end_game);
    EXPECT_NE(life.runs.back().frame.controls & end_game, 0u)
        << "the demo's last frame does not hold ESC; " << REMAKE;

    FrameFeed feed;
    feed.recording = read.recording;
    feed.paced = false;
    headless::reset();
    install_start_tickers();
    select_palette(static_cast<const RGB*>(data[obj::PALETTE].dat));
    Watcher watcher(data);
    headless::set_poll_hook([&] { watcher.poll(); });
    replay_game(data, &feed);
    headless::set_poll_hook(nullptr);
    BITMAP* last = headless::last_frame();
    ASSERT_NE(last, nullptr);
    watcher.look(last, headless::presents());

    EXPECT_TRUE(feed.diverged_lives.empty()) << REMAKE;
    EXPECT_EQ(feed.lives_started, 1u) << REMAKE;
    EXPECT_EQ(feed.frames_in_life, frame_count(life)) << REMAKE;
    EXPECT_TRUE(watcher.rock_seen()) << "no rock flew in the halt; " << REMAKE;
    ASSERT_GE(watcher.last_boss_frame(), 0) << "the boss never stood at its post; " << REMAKE;
    EXPECT_LT(watcher.last_boss_frame(), headless::presents() - BOSS_GONE_FOR_FRAMES)
        << "the boss was still at its post near the end; " << REMAKE;
}

}  // namespace
