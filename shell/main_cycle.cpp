// The cycle of the whole run: title menu, new game, lives, back to the title; and a recorded
// game played back.
#include "shell/main_cycle.h"

#include <cstdio>
#include <vector>

#include "platform/frame_cap.h"
#include "platform/lost_display.h"
#include "platform/random_draw.h"
#include "platform/settings.h"
#include "platform/settings.h"
#include "platform/stop_signals.h"
#include "play/reset_game_state.h"
#include "shell/game_over.h"
#include "shell/title_menu.h"
#include "stage/stage_script.h"
#include "ticks/ticks.h"

namespace {

constexpr int FIRST_STAGE = 1;
constexpr const char* DATAFILE_NAME = "vexilor.dat";

bool replay_over(const LifeOptions& options) {
    const FrameFeed* feed = options.feed;
    return feed && feed->mode == FeedMode::replay && !feed_has_next_life(feed);
}

// One game: lives until the last is spent (or ESC set lives to 0), a stopping signal, or the
// end of the game replayed.
GameState* play_game(DATAFILE* datafile, GameState* state, SpawnEntry* script,
                     const LifeOptions& options) {
    bool new_game = true;
    for (;;) {
        state = reset_game_state(datafile, state, new_game);
        new_game = false;
        if (state->stage == FIRST_STAGE)
            build_stage_script(script, datafile);
        state = play_level(state, datafile, script, options);
        if (stop_signal || replay_over(options))
            return state;
        const int lives_before = state->lives;
        state->lives = lives_before - 1;
        if (lives_before == 0)
            return state;
    }
}

// The game being recorded, for a sudden end to save.
const FrameFeed* feed_being_recorded = nullptr;
const char* path_being_recorded = nullptr;

void save_recording_so_far() {
    write_replay_file(path_being_recorded, recording_so_far(feed_being_recorded));
}

// The game as played, every frame's ticks and controls, then the file written whole.
GameState* record_game(DATAFILE* datafile, GameState* state, SpawnEntry* script,
                       const LifeOptions& options, const char* path) {
    FrameFeed feed;
    feed.recording =
        recording_header(DATAFILE_NAME, options.practice_second, state ? state->hiscore : 0);
    LifeOptions recorded = options;
    recorded.feed = &feed;
    feed_being_recorded = &feed;
    path_being_recorded = path;
    save_when_display_lost(save_recording_so_far);
    hold_tick_counters(true);
    state = play_game(datafile, state, script, recorded);
    hold_tick_counters(false);
    save_when_display_lost(nullptr);
    const std::string failure = write_replay_file(path, feed.recording);
    if (!failure.empty())
        std::fprintf(stderr, "%s\n", failure.c_str());
    return state;
}

}  // namespace

Recording recording_header(const char* datafile_path, std::int32_t practice_second,
                           std::int32_t hiscore) {
    Recording r;
    r.game_version = VEXILOR_VERSION;
    file_digest(datafile_path, &r.datafile_digest);
    r.practice_second = practice_second;
    r.random_draws = random_draws();
    r.hiscore = hiscore;
    return r;
}

void main_cycle(DATAFILE* datafile, const LifeOptions& options, const char* record_path) {
    set_frame_limit(setting("frame_limit"));
    // The record lives for the whole run so the hi-score outlasts each game.
    GameState* state = nullptr;
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    // A practice game never changes the hi-score, so it leaves the kept table alone too.
    const bool kept_hiscores = setting("hiscores") == 1 && options.practice_second == NO_PRACTICE;
    while (!stop_signal && title_menu(datafile) != MENU_QUIT) {
        if (kept_hiscores)
            state = raise_to_kept_best(datafile, state);
        if (record_path) {
            state = record_game(datafile, state, script.data(), options, record_path);
            record_path = nullptr;
        } else {
            state = play_game(datafile, state, script.data(), options);
        }
        if (kept_hiscores && !stop_signal)
            game_over_screen(datafile, state->score);
    }
    delete state;
}

void replay_game(DATAFILE* datafile, FrameFeed* feed) {
    const Recording& r = feed->recording;
    feed->mode = FeedMode::replay;
    LifeOptions options;
    options.practice_second = r.practice_second;
    options.feed = feed;
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    GameState* state = reset_game_state(datafile, nullptr, true);
    state->hiscore = r.hiscore;
    draw_on_to(r.random_draws);
    hold_tick_counters(true);
    state = play_game(datafile, state, script.data(), options);
    hold_tick_counters(false);
    delete state;
}
