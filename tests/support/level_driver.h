// Drives the real level loop on the headless platform: a virtual clock that moves a chosen
// step with every frame shown, keys and pad inputs pressed and released at chosen virtual
// times.
#pragma once

#include <allegro.h>

#include <functional>
#include <vector>

#include "play/frame_feed.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "stage/stage_script.h"

// A key going down (also typed into the keyboard buffer, as a real press is) or up.
struct KeyEvent {
    long at_ms;
    int scancode;
    bool down;
};

// A pad input changing: a button going down (value 1) or up (0), or, with `button` -1, one
// axis of a stick moving to -1, 0 or 1 (as headless::set_pad_axis). The pad must be plugged.
struct PadEvent {
    long at_ms;
    int button;
    int stick;
    int axis;
    int value;
};

// A stage timetable that spawns nothing and throws no switch.
std::vector<SpawnEntry> empty_script();

// Whether, in the sound log, the title has started since the last life began: its first act
// is to set the menu volumes.
bool title_started_since_level(DATAFILE* datafile);

class LevelDriver {
  public:
    // Resets the headless platform, starts the start-up tickers, lets `phase_ms` pass (the
    // stage clock keeps the phase it had since start-up), selects the datafile's palette and
    // starts a life with `options`. Each frame shown, and each poll of a pause, moves the clock
    // `frame_ms`. With a feed in `options`, the tick counters are held for the life, as in a
    // recorded or replayed game.
    LevelDriver(GameState* state, DATAFILE* datafile, const SpawnEntry* script, long frame_ms = 10,
                long phase_ms = 0, const LifeOptions& options = {});
    // Leaves the level if the life is still running.
    ~LevelDriver();
    LevelDriver(const LevelDriver&) = delete;
    LevelDriver& operator=(const LevelDriver&) = delete;

    // Adds events; each fires once the virtual clock has reached its time.
    void add_keys(const std::vector<KeyEvent>& events);
    // A press held for `hold_ms`.
    void tap(long at_ms, int scancode, long hold_ms = 150);
    void add_pad(const std::vector<PadEvent>& events);

    // Plays one frame; false once the life is over, after which the level has been left.
    bool step();
    // Frames until the virtual clock reaches `ms` or the life ends; the frames played.
    long run_until(long ms);
    // Frames until the life ends, but not past `limit_ms`; true when it ended.
    bool run_life(long limit_ms);

    // Called at every poll, once the clock has moved and due keys have fired, with the polls
    // of the current frame so far: a frame shows once, so a second poll means a pause.
    void set_poll_observer(std::function<void(long polls)> observer) {
        observer_ = std::move(observer);
    }
    // From the next frame on, each frame shown moves the clock `frame_ms`.
    void set_frame_ms(long frame_ms) { frame_us_ = frame_ms * 1000; }
    // The same in microseconds, for frames shorter than a millisecond.
    void set_frame_us(long frame_us) { frame_us_ = frame_us; }

    bool over() const { return over_; }
    LevelLoop& loop() { return loop_; }
    // Virtual milliseconds since the driver was made, the phase included.
    long now_ms() const;
    long frames() const { return frames_; }

  private:
    void poll();
    void fire_due_keys();
    void fire_due_pad();

    LevelLoop loop_;
    long frame_us_;
    long frames_ = 0;
    bool over_ = false;
    long frame_start_ms_ = 0;
    long polls_ = 0;
    std::function<void(long)> observer_;
    std::vector<KeyEvent> events_;
    std::size_t next_event_ = 0;
    std::vector<PadEvent> pad_events_;
    std::size_t next_pad_event_ = 0;
};
