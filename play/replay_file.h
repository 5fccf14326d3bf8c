// A recorded game as plain text: its header, every frame's ticker calls and controls, and how
// each life ended; written whole or not at all, read back with every fault named.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ticks/ticks.h"

constexpr int REPLAY_FORMAT = 1;
constexpr std::int32_t NO_PAUSE = -1;

// What one frame was given: the callbacks' calls, the controls held, and how long a pause
// started in it lasted.
struct RecordedFrame {
    TickerCalls calls;
    unsigned controls = 0;
    std::int32_t pause_ms = NO_PAUSE;
};

bool same_frame(const RecordedFrame& a, const RecordedFrame& b);

// Frames in a row that were all given the same.
struct FrameRun {
    RecordedFrame frame;
    std::int64_t count = 0;
};

constexpr std::int64_t NOT_ENDED = -1;

// How a life ended, so that a replay can tell it went the same way.
struct LifeEnd {
    // NOT_ENDED while the life is under way.
    std::int64_t frames = NOT_ENDED;
    std::int32_t score = 0;
    std::uint64_t state_digest = 0;
    std::uint64_t picture_digest = 0;
    // The game was stopped (by a signal, or the recording cut short) during this life.
    bool stopped = false;
};

struct RecordedLife {
    std::vector<FrameRun> runs;
    LifeEnd end;
};

struct Recording {
    std::string game_version;
    std::uint64_t datafile_digest = 0;
    std::int32_t practice_second = -1;
    std::int64_t random_draws = 0;
    std::int32_t hiscore = 0;
    std::vector<RecordedLife> lives;
};

// Adds a frame to a life, folding it into the last run when it is alike.
void add_frame(RecordedLife* life, const RecordedFrame& frame);
std::int64_t frame_count(const RecordedLife& life);

std::string replay_text(const Recording& recording);

// FNV-1a over 64 bits.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t start);
constexpr std::uint64_t FNV_START = 14695981039346656037ULL;
// The digest of a file's bytes; false when it cannot be read.
bool file_digest(const char* path, std::uint64_t* digest);

struct ReplayRead {
    bool ok = false;
    Recording recording;
    // With !ok: what is wrong, in Spanish, without the file's name.
    std::string fault;
};

// Reads and checks a replay: its form, its check line, the game's version and the datafile's
// digest it names against `version` and `datafile_digest`.
ReplayRead read_replay_text(const std::string& text, const std::string& version,
                            std::uint64_t datafile_digest);
ReplayRead read_replay_file(const char* path, const std::string& version,
                            std::uint64_t datafile_digest);

// Writes under a temporary name beside `path`, then renames it into place. Empty on success,
// else the one line for standard error.
std::string write_replay_file(const char* path, const Recording& recording);
// Whether a replay could be written at `path` (its folder there and writable); empty when so,
// else the one line for standard error.
std::string replay_path_problem(const char* path);
