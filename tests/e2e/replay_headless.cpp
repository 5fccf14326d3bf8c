// The headless side of the end-to-end replay test: plays a replay file through the replay path
// on the virtual clock and prints how it ended, or records a fixed game into a file for the
// real program to play back.
//
//   vexilor-replay-headless DATAFILE --play FILE
//   vexilor-replay-headless DATAFILE --record FILE
#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/indexes.h"
#include "data/objects.h"
#include "play/frame_feed.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "shell/command_line.h"
#include "shell/main_cycle.h"
#include "stage/stage_script.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"
#include "ticks/ticks.h"

namespace {

constexpr long PLAY_FRAME_US = 1000;
// Odd, so that frames fall between ticks as on a real machine.
constexpr long RECORD_FRAME_US = 3100;
constexpr long RECORD_MS = 12000;

int usage() {
    std::fputs("usage: vexilor-replay-headless DATAFILE (--play | --record) FILE\n", stderr);
    return 2;
}

// The lives played, the score of each and whether each ended as recorded.
int play(DATAFILE* data, const char* datafile_path, const char* path) {
    std::uint64_t digest = 0;
    file_digest(datafile_path, &digest);
    const ReplayRead read = read_replay_file(path, game_version(), digest);
    if (!read.ok) {
        std::fprintf(stderr, "%s: %s\n", path, read.fault.c_str());
        return 2;
    }
    FrameFeed feed;
    feed.recording = read.recording;
    feed.paced = false;
    headless::reset();
    install_start_tickers();
    headless::set_poll_hook([] { headless::advance_us(PLAY_FRAME_US); });
    replay_game(data, &feed);
    std::printf("lives %zu", feed.lives_started);
    for (const RecordedLife& life : feed.recording.lives)
        std::printf(" score %d state %016llx", life.end.score,
                    static_cast<unsigned long long>(life.end.state_digest));
    std::printf(" diverged %zu\n", feed.diverged_lives.size());
    return feed.diverged_lives.empty() ? 0 : 1;
}

// One life: fire held, a weave, the bar's first cell bought, and ESC to end the game.
int record(DATAFILE* data, const char* datafile_path, const char* path) {
    GameState* state = reset_game_state(data, nullptr, true);
    std::vector<SpawnEntry> script(STAGE_SCRIPT_ENTRIES);
    build_stage_script(script.data(), data);
    FrameFeed feed;
    feed.recording = recording_header(datafile_path);
    LifeOptions options;
    options.feed = &feed;
    {
        LevelDriver driver(state, data, script.data(), 0, 0, options);
        driver.set_frame_us(RECORD_FRAME_US);
        while (!driver.over()) {
            const long ms = driver.now_ms();
            key[KEY_SPACE] = 1;
            key[KEY_UP] = ms % 2800 < 600;
            key[KEY_DOWN] = ms % 2800 > 1400 && ms % 2800 < 2000;
            key[KEY_M] = ms > 8000 && ms < 8200;
            key[KEY_ESC] = ms > RECORD_MS;
            driver.step();
        }
    }
    delete state;
    const std::string failure = write_replay_file(path, feed.recording);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    std::printf("score %d\n", feed.recording.lives[0].end.score);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4)
        return usage();
    headless::init_allegro();
    DATAFILE* data = load_datafile(argv[1]);
    if (!data) {
        std::fprintf(stderr, "%s does not load\n", argv[1]);
        return 2;
    }
    // The colours of every picture come from the game's palette, as on the real screen.
    select_palette(palette_object(data, obj::PALETTE));
    int status = 2;
    if (std::strcmp(argv[2], "--play") == 0)
        status = play(data, argv[1], argv[3]);
    else if (std::strcmp(argv[2], "--record") == 0)
        status = record(data, argv[1], argv[3]);
    else
        usage();
    unload_datafile(data);
    return status;
}
