// The cycle of the whole run: title menu, new game, lives, back to the title.
#include "shell/main_cycle.h"

#include "platform/frame_cap.h"
#include "platform/stop_signals.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "shell/title_menu.h"
#include "stage/stage_script.h"

#include <vector>

namespace {

constexpr int FIRST_STAGE = 1;

// One game: lives until the last is spent (or ESC set lives to 0), or a stopping signal.
GameState* play_game(DATAFILE* datafile, GameState* state, SpawnEntry* script,
                     const LifeOptions& options) {
    bool new_game = true;
    for (;;) {
        state = reset_game_state(datafile, state, new_game);
        new_game = false;
        if (state->stage == FIRST_STAGE)
            build_stage_script(script, datafile);
        state = play_level(state, datafile, script, options);
        if (stop_signal)
            return state;
        const int lives_before = state->lives;
        state->lives = lives_before - 1;
        if (lives_before == 0)
            return state;
    }
}

}  // namespace

void main_cycle(DATAFILE* datafile, const LifeOptions& options) {
    load_frame_limit();
    // The record lives for the whole run so the hi-score outlasts each game.
    GameState* state = nullptr;
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    while (!stop_signal && title_menu(datafile) != MENU_QUIT)
        state = play_game(datafile, state, script.data(), options);
    delete state;
}
