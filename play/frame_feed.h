// Where the frames of a recorded or replayed game take their ticks and controls from, and what
// each life of it leaves for the check at its end.
//
// Allegro's timer thread raises the counters at any moment, and a frame reads them at several
// moments, so no two runs see the same ticks. While a game is recorded or replayed the counters
// are held (ticks/ticks.h): the callbacks only count their calls, and a frame takes them at
// two fixed moments, the start-up callbacks' calls at its top and trail_ticker's just before
// the keys (the ship moves by the trail ticks of the whole frame, the fades see none, as in an
// unrecorded frame). The controls are taken once, after the pad's poll. A replay hands each
// frame the very calls and controls recorded, so the frame plays the same, its draws from
// rand() included; the sequence stands where the recorded game's first frame found it.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <vector>

#include "data/game_state.h"
#include "play/replay_file.h"

enum class FeedMode { record, replay };

struct FrameFeed {
    FeedMode mode = FeedMode::record;
    Recording recording;
    // A replay keeps the pace the game was played at; a check may run it flat out.
    bool paced = true;
    RecordedFrame frame;
    // What control_held answers from during the frame.
    unsigned frame_controls = 0;
    std::size_t lives_started = 0;
    std::size_t run = 0;
    std::int64_t in_run = 0;
    std::int64_t frames_in_life = 0;
    // The monotonic time the replayed game's time counts from, and the game time replayed.
    std::int64_t origin_ns = 0;
    std::int64_t played_ns = 0;
    // What the viewer of a replay asked for.
    bool viewer_left = false;
    std::int32_t viewer_screenshot = 0;
    // Lives (from 1) that did not end as they were recorded.
    std::vector<int> diverged_lives;
};

// A life begins: its first frame is next.
void feed_start_life(FrameFeed* feed);
// At the top of a frame, once trail_ticks is cleared: the start-up callbacks' calls. False
// when a replayed life has no frame left, which ends the life.
bool feed_frame_ticks(FrameFeed* feed);
// After the pad's poll: trail_ticker's calls and the frame's controls.
void feed_frame_controls(FrameFeed* feed);
// The pause started in this frame: how long the recorded one lasted, or how long this one did.
std::int32_t feed_replayed_pause_ms(const FrameFeed* feed);
void feed_note_pause(FrameFeed* feed, std::int64_t paused_ns);
void feed_frame_end(FrameFeed* feed);
// The life is over (`stopped` by a signal): recorded, or checked against the recording. A life
// that was stopped while it was recorded is checked by its frames alone.
void feed_end_life(FrameFeed* feed, const GameState* state, BITMAP* last_frame, bool stopped);
// A replay has lives still to play.
bool feed_has_next_life(const FrameFeed* feed);

// What has been recorded so far, the life under way ended as stopped: what a sudden end (the
// display lost) can still save. Safe from another thread while the game records.
Recording recording_so_far(const FrameFeed* feed);

// What a replay checks a life's end by.
std::uint64_t state_digest(const GameState* state);
std::uint64_t picture_digest(BITMAP* picture);
