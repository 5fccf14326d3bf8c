// The text of a recorded game, its check, and its safe writing and careful reading.
//
// The body holds one token a frame, or a run of alike frames as COUNT*TOKEN. A token names the
// calls each timer callback made before the frame took them (g game, s second, f fine,
// t trail, each followed by its number when above one, "-" for none), then "=" and the
// controls held (letters in CONTROL_LETTERS, none for none) when they changed, then "!" and
// the milliseconds of a pause started in that frame.
#include "play/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/whole_file.h"

namespace {

// Stands at the very start of the text, followed by one space and the format number.
// read_replay_text tests it before anything else, so a file of another kind gets a message of its
// own and is not called damaged.
constexpr const char* MAGIC = "vexilor-replay";
// In the order of the controls' bits: up, down, left, right, fire, cursor, buy, pause,
// screenshot, end of the game.
constexpr std::string_view CONTROL_LETTERS = "UDLRSNMPCE";
// A width to aim at when writing, not a limit on reading: a token longer than this still goes out
// whole, on a line of its own.
constexpr std::size_t LINE_WIDTH = 100;
// Far above hours of play; a larger file is no replay of this game.
constexpr std::size_t MAX_REPLAY_BYTES = 512u << 20;

// Always 16 digits, zeros in front, in lower case, because hex_number accepts no other shape. The
// buffer's 17th byte holds the terminating zero.
std::string hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// A count of 1 is written as the bare letter and a count of 0 not at all: 3 game calls give "g3",
// one gives "g". parse_calls refuses a written "g1", so the two must change together.
void add_calls(std::string* out, char letter, std::int32_t calls) {
    if (calls <= 0)
        return;
    *out += letter;
    if (calls > 1)
        *out += std::to_string(calls);
}

// Bit i is written as letter i of CONTROL_LETTERS: controls 17, bits 0 and 4, give "US".
// Reordering the letters would change the meaning of replays already saved.
std::string controls_text(unsigned controls) {
    std::string text;
    for (std::size_t i = 0; i < CONTROL_LETTERS.size(); ++i)
        if (controls & (1u << i))
            text += CONTROL_LETTERS[i];
    return text;
}

// Controls are written only when they differ from *controls_before, which is then brought up to
// date for the next token. From no controls held, 2 game calls, 3 fine calls, 1 trail call and
// controls 17 give "g2f3t=US"; the same frame again gives "g2f3t".
std::string frame_token(const RecordedFrame& f, unsigned* controls_before) {
    std::string token;
    add_calls(&token, 'g', f.calls.game);
    add_calls(&token, 's', f.calls.second);
    add_calls(&token, 'f', f.calls.fine);
    add_calls(&token, 't', f.calls.trail);
    // A frame without calls still needs a visible mark: tokens are split at white space, so an
    // empty one would vanish and the life would come out a frame short.
    if (token.empty())
        token = "-";
    if (f.controls != *controls_before)
        token += "=" + controls_text(f.controls);
    *controls_before = f.controls;
    if (f.pause_ms != NO_PAUSE)
        token += "!" + std::to_string(f.pause_ms);
    return token;
}

// Tokens joined into lines of about LINE_WIDTH.
class Lines {
  public:
    void add(const std::string& token) {
        // The 1 counts the space that would join the token to the line. A token is never split
        // over two lines, since the reader takes each line's tokens by themselves.
        if (!line_.empty() && line_.size() + 1 + token.size() > LINE_WIDTH)
            flush();
        if (!line_.empty())
            line_ += ' ';
        line_ += token;
    }
    // Does nothing on an empty line, so repeated flushes leave no blank lines. text() holds only
    // what has been flushed, which is why add_life flushes at its end.
    void flush() {
        if (!line_.empty())
            text_ += line_ + "\n";
        line_.clear();
    }
    std::string& text() { return text_; }

  private:
    std::string line_;
    std::string text_;
};

// Turns the runs of one life back into tokens. A run that keeps the controls held before it
// becomes COUNT*TOKEN. One that changes them is split: five frames "g2" with up newly held give
// "g2=U 4*g2", and add_frame joins them into one run of five again on reading.
void add_life(Lines* lines, const RecordedLife& life) {
    lines->add("life");
    // "life" must stand alone, as read_lives compares the whole line with it.
    lines->flush();
    // A life starts with no control held.
    unsigned controls = 0;
    for (const FrameRun& run : life.runs) {
        const bool changes = run.frame.controls != controls;
        // A copy, so that `controls` keeps the state before the run until the run is written. The
        // first frame_token call moves `before` on to the run's controls, and the second call
        // therefore leaves out the "=" part.
        unsigned before = controls;
        const std::string first = frame_token(run.frame, &before);
        if (run.count == 1) {
            lines->add(first);
        } else if (!changes) {
            lines->add(std::to_string(run.count) + "*" + first);
        } else {
            // Only the first of the run says that the controls changed.
            lines->add(first);
            const std::string rest = frame_token(run.frame, &before);
            // No "1*" is ever written: parse_token refuses a count below 2.
            lines->add(run.count == 2 ? rest : std::to_string(run.count - 1) + "*" + rest);
        }
        controls = run.frame.controls;
    }
    // Closes the last frame line, because the life's end is recognised by the word its line starts
    // with.
    lines->flush();
    const LifeEnd& e = life.end;
    lines->add((e.stopped ? "stopped" : "lost") + std::string(" frames ") +
               std::to_string(e.frames) + " score " + std::to_string(e.score) + " state " +
               hex(e.state_digest) + " picture " + hex(e.picture_digest));
    lines->flush();
}

// A strict reader of the text: every field whole, nothing left over.
class Reader {
  public:
    explicit Reader(const std::string& text) : in_(text) {}

    bool line(std::string* out) {
        if (!std::getline(in_, *out))
            return false;
        ++number_;
        return true;
    }
    int number() const { return number_; }

  private:
    std::istringstream in_;
    // The first line, the format's, was read before.
    int number_ = 1;
};

// Decimal digits with an optional minus in front; no plus sign, spaces or trailing characters. At
// most 18 characters, so the sum cannot overflow 64 bits. *out is written only on success.
bool whole_number(std::string_view text, std::int64_t* out) {
    if (text.empty() || text.size() > 18)
        return false;
    std::int64_t v = 0;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative && text.size() == 1)
        return false;
    for (i = negative ? 1 : 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    *out = negative ? -v : v;
    return true;
}

// Negative values are refused too: the fields checked with it are counts, scores and milliseconds.
bool in_int32(std::int64_t v) {
    return v >= 0 && v <= INT32_MAX;
}

bool hex_number(std::string_view text, std::uint64_t* out) {
    if (text.size() != 16)
        return false;
    std::uint64_t v = 0;
    for (const char c : text) {
        const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (d < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    *out = v;
    return true;
}

// "KEY VALUE" with the key given.
bool keyed(const std::string& line, std::string_view key, std::string* value) {
    // The size test comes before line[key.size()] is read, and also refuses a key with an empty
    // value, such as "game ".
    if (!line.starts_with(key) || line.size() <= key.size() + 1 || line[key.size()] != ' ')
        return false;
    *value = line.substr(key.size() + 1);
    return true;
}

// Reads letters with optional counts, so "g2f" is 2 game calls and 1 fine call. The letters may
// come in any order, but each only once. Empty text is refused, as a frame without calls is
// written "-".
bool parse_calls(std::string_view text, TickerCalls* calls) {
    if (text == "-")
        return true;
    std::size_t i = 0;
    while (i < text.size()) {
        const char letter = text[i++];
        std::size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        std::int64_t n = 1;
        // `n` stays 1 when no digits follow the letter. Written counts start at 2, so "g0" and
        // "g1" are both refused.
        if (end > i && (!whole_number(text.substr(i, end - i), &n) || !in_int32(n) || n < 2))
            return false;
        i = end;
        std::int32_t* field = letter == 'g'   ? &calls->game
                              : letter == 's' ? &calls->second
                              : letter == 'f' ? &calls->fine
                              : letter == 't' ? &calls->trail
                                              : nullptr;
        // Accepted counts are at least 1, so a field that is no longer 0 means that its letter
        // came twice.
        if (!field || *field != 0)
            return false;
        *field = static_cast<std::int32_t>(n);
    }
    return !text.empty();
}

// Empty text is valid and means that everything was let go. An unknown or repeated letter is
// refused, and *controls then keeps its old value.
bool parse_controls(std::string_view text, unsigned* controls) {
    unsigned c = 0;
    for (const char letter : text) {
        const std::size_t bit = CONTROL_LETTERS.find(letter);
        if (bit == std::string_view::npos || (c & (1u << bit)))
            return false;
        c |= 1u << bit;
    }
    *controls = c;
    return true;
}

// One token into a run; `controls` carries the controls held from frame to frame.
bool parse_token(std::string_view token, unsigned* controls, FrameRun* run) {
    run->count = 1;
    const std::size_t star = token.find('*');
    if (star != std::string_view::npos) {
        if (!whole_number(token.substr(0, star), &run->count) || run->count < 2)
            return false;
        token = token.substr(star + 1);
    }
    const std::size_t bang = token.find('!');
    if (bang != std::string_view::npos) {
        std::int64_t ms = 0;
        // A pause belongs to a single frame, so it is refused in a token with a count. add_frame
        // likewise never joins a paused frame to a run.
        if (star != std::string_view::npos || !whole_number(token.substr(bang + 1), &ms) ||
            !in_int32(ms))
            return false;
        run->frame.pause_ms = static_cast<std::int32_t>(ms);
        token = token.substr(0, bang);
    }
    const std::size_t equals = token.find('=');
    if (equals != std::string_view::npos) {
        if (!parse_controls(token.substr(equals + 1), controls))
            return false;
        token = token.substr(0, equals);
    }
    run->frame.controls = *controls;
    return parse_calls(token, &run->frame.calls);
}

// Exactly nine words, labels included; a tenth makes the line invalid. The frame count is only
// checked for its form here, and read_lives compares it with the frames it has read.
bool parse_life_end(const std::string& line, LifeEnd* end) {
    std::istringstream words(line);
    std::string how, f, frames, s, score, st, state, p, picture, more;
    if (!(words >> how >> f >> frames >> s >> score >> st >> state >> p >> picture) ||
        (words >> more))
        return false;
    std::int64_t n = 0, points = 0;
    if ((how != "lost" && how != "stopped") || f != "frames" || s != "score" || st != "state" ||
        p != "picture" || !whole_number(frames, &n) || n < 0 || !whole_number(score, &points) ||
        !in_int32(points) || !hex_number(state, &end->state_digest) ||
        !hex_number(picture, &end->picture_digest))
        return false;
    end->stopped = how == "stopped";
    end->frames = n;
    end->score = static_cast<std::int32_t>(points);
    return true;
}

// Builds a failed result that carries only the phrase. Callers assign it over the whole
// ReplayRead, which also drops whatever had been read into its recording.
ReplayRead fault(std::string what) {
    ReplayRead r;
    r.fault = std::move(what);
    return r;
}

ReplayRead damaged_at(int line) {
    return fault("esta danada en la linea " + std::to_string(line));
}

// The header, line by line, in its fixed order.
bool read_header(Reader* in, Recording* r, ReplayRead* failure) {
    std::string line, value;
    std::int64_t n = 0;
    // The result of line() may be ignored here and below: at the end of the text the string is
    // empty or still holds the line before, and neither has the key asked for next.
    in->line(&line);
    if (!keyed(line, "game", &r->game_version)) {
        *failure = damaged_at(in->number());
        return false;
    }
    in->line(&line);
    if (!keyed(line, "datafile", &value) || !hex_number(value, &r->datafile_digest)) {
        *failure = damaged_at(in->number());
        return false;
    }
    in->line(&line);
    // -1 is allowed besides the stage seconds, because it is NO_PRACTICE.
    if (!keyed(line, "practice", &value) || !whole_number(value, &n) || n < -1 || n > INT32_MAX) {
        *failure = damaged_at(in->number());
        return false;
    }
    r->practice_second = static_cast<std::int32_t>(n);
    in->line(&line);
    if (!keyed(line, "random", &value) || !whole_number(value, &r->random_draws) ||
        r->random_draws < 0) {
        *failure = damaged_at(in->number());
        return false;
    }
    in->line(&line);
    if (!keyed(line, "hiscore", &value) || !whole_number(value, &n) || !in_int32(n)) {
        *failure = damaged_at(in->number());
        return false;
    }
    r->hiscore = static_cast<std::int32_t>(n);
    return true;
}

// The lives, each "life", its frame lines and how it ended.
bool read_lives(Reader* in, Recording* r, ReplayRead* failure) {
    std::string line;
    RecordedLife* life = nullptr;
    unsigned controls = 0;
    // `life` is the life being read, or nullptr between lives. Frame tokens are accepted only
    // while it is set, and an end line clears it.
    while (in->line(&line)) {
        if (line == "life") {
            r->lives.emplace_back();
            // Taken again for every life, since growing the vector may move the lives already in
            // it.
            life = &r->lives.back();
            controls = 0;
            continue;
        }
        if (life && (line.starts_with("lost ") || line.starts_with("stopped "))) {
            // The count written with the life must match the frames unrolled from its tokens, so
            // lines that read well but do not add up are refused too.
            if (!parse_life_end(line, &life->end) || life->end.frames != frame_count(*life)) {
                *failure = damaged_at(in->number());
                return false;
            }
            life = nullptr;
            continue;
        }
        std::istringstream tokens(line);
        std::string token;
        while (tokens >> token) {
            FrameRun run;
            if (!life || !parse_token(token, &controls, &run)) {
                *failure = damaged_at(in->number());
                return false;
            }
            // Frame by frame through add_frame, not as a finished run, so that tokens split for a
            // change of controls merge back into the run they came from.
            for (std::int64_t k = 0; k < run.count; ++k)
                add_frame(life, run.frame);
        }
    }
    // A life still open here never got its end line.
    if (life || r->lives.empty()) {
        *failure = fault("esta cortada");
        return false;
    }
    return true;
}

}  // namespace

bool same_frame(const RecordedFrame& a, const RecordedFrame& b) {
    return a.calls.game == b.calls.game && a.calls.second == b.calls.second &&
           a.calls.fine == b.calls.fine && a.calls.trail == b.calls.trail &&
           a.controls == b.controls && a.pause_ms == b.pause_ms;
}

void add_frame(RecordedLife* life, const RecordedFrame& frame) {
    // Only a frame equal to the last run's lengthens that run. A paused frame opens a run of its
    // own, and the unpaused frame after it differs in pause_ms, so a run with a pause holds one
    // frame.
    if (!life->runs.empty() && frame.pause_ms == NO_PAUSE &&
        same_frame(life->runs.back().frame, frame)) {
        ++life->runs.back().count;
        return;
    }
    life->runs.push_back({frame, 1});
}

std::int64_t frame_count(const RecordedLife& life) {
    std::int64_t n = 0;
    for (const FrameRun& run : life.runs)
        n += run.count;
    return n;
}

// `h` is the digest so far: FNV_START for the first block, then the previous result. Data fed in
// pieces thus gives the same digest as in one go. Bytes are taken as unsigned, and the product
// wraps at 64 bits.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ULL;
    }
    return h;
}

bool file_digest(const char* path, std::uint64_t* digest) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::uint64_t h = FNV_START;
    char block[1 << 16];
    // The last block is usually short: read() then fails, but gcount() is above 0 and its bytes
    // still count. The next round finds 0 and ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        h = fnv1a(block, static_cast<std::size_t>(in.gcount()), h);
    *digest = h;
    return !in.bad();
}

// Writes the header lines in the order in which read_header expects them; a line added or moved
// here must be matched there.
std::string replay_text(const Recording& r) {
    std::string text = std::string(MAGIC) + " " + std::to_string(REPLAY_FORMAT) + "\n";
    text += "game " + r.game_version + "\n";
    text += "datafile " + hex(r.datafile_digest) + "\n";
    text += "practice " + std::to_string(r.practice_second) + "\n";
    text += "random " + std::to_string(r.random_draws) + "\n";
    text += "hiscore " + std::to_string(r.hiscore) + "\n";
    Lines lines;
    for (const RecordedLife& life : r.lives)
        add_life(&lines, life);
    text += lines.text();
    // The check covers every byte before it, so that a damaged file is told from a replay that
    // went another way.
    text += "end " + hex(fnv1a(text.data(), text.size(), FNV_START)) + "\n";
    return text;
}

// Goes from the general to the particular: kind of file, format, end line, check, header, game
// version, data file, and only then the lives. The first test that fails chooses the message, so
// an undamaged replay from another version is reported as that and not as damaged.
ReplayRead read_replay_text(const std::string& text, const std::string& version,
                            std::uint64_t datafile_digest) {
    const std::string magic_line = std::string(MAGIC) + " ";
    if (!text.starts_with(magic_line))
        return fault("no es una repeticion de vexilor");
    std::int64_t format = 0;
    const std::size_t first_end = text.find('\n');
    if (first_end == std::string::npos ||
        !whole_number(
            std::string_view(text).substr(magic_line.size(), first_end - magic_line.size()),
            &format))
        return damaged_at(1);
    if (format != REPLAY_FORMAT)
        return fault("es del formato " + std::to_string(format) + "; este vexilor lee el " +
                     std::to_string(REPLAY_FORMAT));
    // Searched from the back, because the check is the last line. It must start a line and the
    // text must end in a newline; otherwise the file counts as cut off.
    const std::size_t end_line = text.rfind("end ");
    if (end_line == std::string::npos || text.back() != '\n' ||
        (end_line > 0 && text[end_line - 1] != '\n'))
        return fault("esta cortada");
    std::uint64_t check = 0;
    // 4 skips "end ", and 5 takes off those same characters and the closing newline. That leaves
    // the digits, which hex_number wants to be exactly 16.
    if (!hex_number(std::string_view(text).substr(end_line + 4, text.size() - end_line - 5),
                    &check))
        return fault("esta cortada");
    if (check != fnv1a(text.data(), end_line, FNV_START))
        return fault("esta danada: su comprobacion no cuadra");
    Reader in(text.substr(first_end + 1, end_line - first_end - 1));
    ReplayRead result;
    if (!read_header(&in, &result.recording, &result))
        return result;
    if (result.recording.game_version != version)
        return fault("se grabo con vexilor " + result.recording.game_version + " y este es " +
                     version);
    if (result.recording.datafile_digest != datafile_digest)
        return fault("se grabo con otro vexilor.dat");
    if (!read_lives(&in, &result.recording, &result))
        return result;
    // Set only after the last test, so a result that returned earlier never passes for a good one.
    result.ok = true;
    return result;
}

ReplayRead read_replay_file(const char* path, const std::string& version,
                            std::uint64_t datafile_digest) {
    struct stat info {};
    if (stat(path, &info) != 0)
        return fault(errno == ENOENT ? "no existe" : std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fault("no es un archivo normal");
    if (static_cast<std::size_t>(info.st_size) > MAX_REPLAY_BYTES)
        return fault("es demasiado grande para ser una repeticion");
    // Non-blocking, so that a file swapped for a pipe meanwhile cannot hang the start.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fault(std::strerror(errno));
    std::string text;
    char block[1 << 16];
    ssize_t n = 0;
    // The size is tested again while reading, since the file may have grown after stat().
    while ((n = read(fd, block, sizeof block)) > 0 && text.size() <= MAX_REPLAY_BYTES)
        text.append(block, static_cast<std::size_t>(n));
    // Kept before close(), which may change errno.
    const int error = errno;
    close(fd);
    if (n < 0)
        return fault(std::strerror(error));
    return read_replay_text(text, version, datafile_digest);
}

// Finds out whether a replay could be written to `path`, without creating anything. An empty
// string means no problem; otherwise it is the complete message.
std::string replay_path_problem(const char* path) {
    const std::string p = path;
    const std::size_t slash = p.rfind('/');
    // "a.rep" gives ".", "/a.rep" gives "/" and "runs/a.rep" gives "runs". Without the middle case
    // a file in the root would get an empty folder name.
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : p.substr(0, slash);
    struct stat info {};
    if (p.empty() || p.back() == '/')
        return "vexilor: " + p + ": no es un nombre de archivo";
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return "vexilor: " + p + ": la carpeta " + folder + " no existe";
    if (access(folder.c_str(), W_OK) != 0)
        return "vexilor: " + p + ": no se puede escribir en la carpeta " + folder;
    // A failing stat() is fine here, as the file need not exist yet. An existing one is no problem
    // either, unless it is a folder.
    if (stat(path, &info) == 0 && S_ISDIR(info.st_mode))
        return "vexilor: " + p + ": es una carpeta";
    return "";
}

// Returns an empty string on success, or else the complete message, in the same way as
// replay_path_problem.
std::string write_replay_file(const char* path, const Recording& recording) {
    const int error = replace_file_whole(path, replay_text(recording));
    if (!error)
        return "";
    return "vexilor: " + std::string(path) +
           ": no se pudo guardar la repeticion: " + std::strerror(error);
}
