// The replay file: what is written reads back as the same game, runs of frames fold, and every
// kind of bad file is refused with what is wrong with it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "play/replay_file.h"
#include "tests/support/case_names.h"

namespace {

using case_names::operator<<;
namespace fs = std::filesystem;

// Builds one sample recording, turns it into text and checks that the reader gives the same game
// back or names the exact fault. The sample carries VERSION and DATAFILE, and the reader is handed
// the same two, so a mismatch arises just where a case edits the text. Bad files are mostly made
// by edited, which signs the changed text again so that the reader gets past its checksum to the
// fault under test. The disk tests repeat the round trip through real paths, in a folder made
// afresh for each test.
constexpr const char* VERSION = "1.2.3";
constexpr std::uint64_t DATAFILE = 0x0123456789abcdefULL;

// The first four numbers fill the nested aggregate in order, so their order here must follow the
// struct's. Leaving out pause_ms makes an ordinary frame.
RecordedFrame frame(std::int32_t game, std::int32_t second, std::int32_t fine, std::int32_t trail,
                    unsigned controls, std::int32_t pause_ms = NO_PAUSE) {
    return RecordedFrame{{game, second, fine, trail}, controls, pause_ms};
}

// Two lives: idle runs, every callback, controls changing inside a run, a pause, big counts.
Recording sample_game() {
    Recording r;
    r.game_version = VERSION;
    r.datafile_digest = DATAFILE;
    r.practice_second = 98;
    r.random_draws = 123456789012LL;
    r.hiscore = 56600;
    RecordedLife first;
    for (int i = 0; i < 40; ++i)
        add_frame(&first, frame(0, 0, 0, 0, 0));
    add_frame(&first, frame(1, 0, 1, 0, 0x11));
    add_frame(&first, frame(1, 0, 1, 0, 0x11));
    add_frame(&first, frame(3, 1, 8, 1, 0x11));
    // Two identical pauses in a row, to show that they stay two runs where ordinary frames would
    // fold into one.
    add_frame(&first, frame(0, 0, 0, 0, 0x80, 2500));
    add_frame(&first, frame(0, 0, 0, 0, 0x80, 2500));
    add_frame(&first, frame(250, 1, 600, 50, 0x3ff));
    add_frame(&first, frame(0, 0, 0, 0, 0));
    // Taken after the last add_frame, since the reader refuses a life whose stated count differs
    // from its frames. Here it is 40 + 2 + 1 + 2 + 1 + 1 = 47.
    first.end = {frame_count(first), 1200, 0xfeedfacecafebeefULL, 0x1ULL, false};
    RecordedLife second;
    add_frame(&second, frame(0, 0, 1, 0, 0x200));
    second.end = {1, 1200, 0x2ULL, 0x3ULL, true};
    r.lives = {first, second};
    return r;
}

void expect_same(const Recording& a, const Recording& b) {
    EXPECT_EQ(a.game_version, b.game_version);
    EXPECT_EQ(a.datafile_digest, b.datafile_digest);
    EXPECT_EQ(a.practice_second, b.practice_second);
    EXPECT_EQ(a.random_draws, b.random_draws);
    EXPECT_EQ(a.hiscore, b.hiscore);
    // The sizes are asserted, not just expected, because the loops index both recordings by the
    // first one's length. A failed assertion leaves this function but not the test that called it.
    ASSERT_EQ(a.lives.size(), b.lives.size());
    for (std::size_t l = 0; l < a.lives.size(); ++l) {
        const RecordedLife& x = a.lives[l];
        const RecordedLife& y = b.lives[l];
        ASSERT_EQ(x.runs.size(), y.runs.size()) << "life " << l;
        for (std::size_t i = 0; i < x.runs.size(); ++i) {
            EXPECT_TRUE(same_frame(x.runs[i].frame, y.runs[i].frame))
                << "life " << l << " run " << i;
            EXPECT_EQ(x.runs[i].count, y.runs[i].count) << "life " << l << " run " << i;
        }
        EXPECT_EQ(x.end.frames, y.end.frames);
        EXPECT_EQ(x.end.score, y.end.score);
        EXPECT_EQ(x.end.state_digest, y.end.state_digest);
        EXPECT_EQ(x.end.picture_digest, y.end.picture_digest);
        EXPECT_EQ(x.end.stopped, y.end.stopped);
    }
}

TEST(ReplayFile, ReadsBackTheGameItWrote) {
    const Recording game = sample_game();
    const ReplayRead read = read_replay_text(replay_text(game), VERSION, DATAFILE);
    ASSERT_TRUE(read.ok) << read.fault;
    expect_same(game, read.recording);
}

TEST(ReplayFile, FoldsAlikeFramesButNeverAPause) {
    const Recording game = sample_game();
    const RecordedLife& life = game.lives[0];
    // 40 idle, 2 alike, 1, the two pauses apart, 1, 1.
    ASSERT_EQ(life.runs.size(), 7u);
    EXPECT_EQ(life.runs[0].count, 40);
    EXPECT_EQ(life.runs[1].count, 2);
    EXPECT_EQ(life.runs[3].count, 1);
    EXPECT_EQ(life.runs[4].count, 1);
    // Counts the frames inside the runs, not the runs: 40 + 2 + 1 + 1 + 1 + 1 + 1 over the seven.
    EXPECT_EQ(frame_count(life), 47);
}

TEST(ReplayFile, IsPlainTextWithAHeaderAPersonCanRead) {
    const std::string text = replay_text(sample_game());
    EXPECT_TRUE(
        text.starts_with("vexilor-replay 1\ngame 1.2.3\ndatafile 0123456789abcdef\n"
                         "practice 98\nrandom 123456789012\nhiscore 56600\nlife\n"))
        << text;
    EXPECT_NE(text.find("40*-"), std::string::npos) << text;
    // The frame made with 250, 1, 600, 50 and 0x3ff. A callback count of 1 is written as its bare
    // letter, here s, larger ones carry the number, and the ten set control bits give the ten
    // letters after the equals sign.
    EXPECT_NE(text.find("g250sf600t50=UDLRSNMPCE"), std::string::npos) << text;
    EXPECT_NE(text.find("!2500"), std::string::npos) << text;
    // Holds whether char is signed or not: a byte from 0x80 up is either negative and below the
    // space, or above 0x7f.
    for (const char c : text)
        EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7f)) << static_cast<int>(c);
    std::size_t start = 0;
    // Each step starts just past the last newline, so the length measured leaves the newline out.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 110u);
}

// Replaces the first `from` in the body with `to`, then writes the check afresh, so that only
// what the change itself breaks is tested.
std::string edited(const std::string& from, const std::string& to) {
    std::string text = replay_text(sample_game());
    const std::size_t at = text.find(from);
    // This expectation records a failure without stopping. If the text is not there, the replace
    // below throws out_of_range, as npos lies past the end.
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The last "end " starts the closing line. The check covers the bytes before it, so neither
    // that word nor the old digits enter the new sum.
    const std::size_t end = text.rfind("end ");
    // Sixteen hex digits and the terminating null. The zero padding keeps the width fixed even for
    // a small hash.
    char check[17];
    std::snprintf(check, sizeof check, "%016llx",
                  static_cast<unsigned long long>(fnv1a(text.data(), end, FNV_START)));
    return text.substr(0, end) + "end " + check + "\n";
}

struct BadFile {
    const char* name;
    std::string text;
    const char* fault;
};

class ReplayRefusal : public testing::TestWithParam<BadFile> {};

TEST_P(ReplayRefusal, NamesWhatIsWrong) {
    const ReplayRead read = read_replay_text(GetParam().text, VERSION, DATAFILE);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.fault, GetParam().fault);
}

// The intact text, for the cases that cut it short. Dropping the last five characters takes the
// newline and four digits of the check.
const std::string WHOLE = replay_text(sample_game());

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayRefusal,
    testing::Values(
        BadFile{"empty", "", "no es una repeticion de vexilor"},
        BadFile{"foreign", "P6\n800 600\n255\n", "no es una repeticion de vexilor"},
        BadFile{"another_format", "vexilor-replay 2\ngame 1.2.3\n",
                "es del formato 2; este vexilor lee el 1"},
        BadFile{"cut_in_the_middle", WHOLE.substr(0, WHOLE.size() / 2), "esta cortada"},
        BadFile{"cut_in_the_check", WHOLE.substr(0, WHOLE.size() - 5), "esta cortada"},
        BadFile{"a_byte_changed", edited("", "").replace(200, 1, "f"),
                "esta danada: su comprobacion no cuadra"},
        BadFile{"another_version", edited("game 1.2.3", "game 1.2.4"),
                "se grabo con vexilor 1.2.4 y este es 1.2.3"},
        BadFile{"another_datafile", edited("datafile 0123", "datafile 9123"),
                "se grabo con otro vexilor.dat"},
        BadFile{"no_practice_line", edited("practice 98\n", ""), "esta danada en la linea 4"},
        BadFile{"a_word_for_a_number", edited("random 123456789012", "random many"),
                "esta danada en la linea 5"},
        BadFile{"an_unknown_call", edited("40*-", "40*x"), "esta danada en la linea 8"},
        BadFile{"a_call_twice", edited("40*-", "gg"), "esta danada en la linea 8"},
        BadFile{"an_unknown_control", edited("=UDLRSNMPCE", "=Q"), "esta danada en la linea 8"},
        BadFile{"a_run_of_one", edited("40*-", "1*-"), "esta danada en la linea 8"},
        BadFile{"a_paused_run", edited("!2500", "!2500*3"), "esta danada en la linea 8"},
        BadFile{"frames_before_a_life", edited("life\n", ""), "esta danada en la linea 7"},
        BadFile{"a_count_that_lies", edited("lost frames 47", "lost frames 48"),
                "esta danada en la linea 9"},
        BadFile{"a_life_never_ended", edited("stopped frames 1", "stoped frames 1"),
                "esta danada en la linea 12"}),
    case_names::by_name);

class ReplayFileOnDisk : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() /
                  ("vexilor-replay-file-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a run that died may have left a folder of this name, and a
        // leftover file would upset the count of entries.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // One test takes away write permission, without which the files inside could not be
        // deleted, so it is given back first.
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }
    fs::path folder_;
};

TEST_F(ReplayFileOnDisk, WritesWholeUnderItsNameAndLeavesNothingElse) {
    const fs::path path = folder_ / "game.replay";
    EXPECT_EQ(replay_path_problem(path.c_str()), "");
    ASSERT_EQ(write_replay_file(path.c_str(), sample_game()), "");
    // One entry means that no temporary or partial file stays beside the replay.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    const ReplayRead read = read_replay_file(path.c_str(), VERSION, DATAFILE);
    ASSERT_TRUE(read.ok) << read.fault;
    expect_same(sample_game(), read.recording);
    // A second game replaces the first whole.
    Recording other = sample_game();
    other.hiscore = 7;
    ASSERT_EQ(write_replay_file(path.c_str(), other), "");
    EXPECT_EQ(read_replay_file(path.c_str(), VERSION, DATAFILE).recording.hiscore, 7);
}

TEST_F(ReplayFileOnDisk, AFolderThatIsNotThereOrAFolderForAFileIsOneLine) {
    const fs::path missing = folder_ / "nowhere" / "game.replay";
    EXPECT_EQ(replay_path_problem(missing.c_str()),
              "vexilor: " + missing.string() + ": la carpeta " + (folder_ / "nowhere").string() +
                  " no existe");
    // Writing has to report the failure by itself, whether or not the path was checked beforehand.
    EXPECT_NE(write_replay_file(missing.c_str(), sample_game()).find("no se pudo guardar"),
              std::string::npos);
    EXPECT_EQ(replay_path_problem(folder_.c_str()),
              "vexilor: " + folder_.string() + ": es una carpeta");
}

TEST_F(ReplayFileOnDisk, AFolderItCannotWriteInIsOneLine) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes in any folder";
    // Read and execute still let the folder be listed and entered, but no file can be created in
    // it.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path path = folder_ / "game.replay";
    EXPECT_EQ(
        replay_path_problem(path.c_str()),
        "vexilor: " + path.string() + ": no se puede escribir en la carpeta " + folder_.string());
    EXPECT_NE(write_replay_file(path.c_str(), sample_game()).find("no se pudo guardar"),
              std::string::npos);
}

TEST_F(ReplayFileOnDisk, AMissingOrOddFileIsNamedAsSuch) {
    EXPECT_EQ(read_replay_file((folder_ / "none").c_str(), VERSION, DATAFILE).fault, "no existe");
    EXPECT_EQ(read_replay_file(folder_.c_str(), VERSION, DATAFILE).fault,
              "no es un archivo normal");
    // Opening a pipe for reading normally blocks until a writer comes, so a reader that opened it
    // before looking at its type would hang here.
    const fs::path pipe = folder_ / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(read_replay_file(pipe.c_str(), VERSION, DATAFILE).fault, "no es un archivo normal");
}

TEST(ReplayFile, FileDigestIsOfTheBytes) {
    const fs::path path =
        fs::temp_directory_path() / ("vexilor-digest-" + std::to_string(getpid()));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path) << "abc";
    std::uint64_t digest = 0;
    ASSERT_TRUE(file_digest(path.c_str(), &digest));
    EXPECT_EQ(digest, fnv1a("abc", 3, FNV_START));
    fs::remove(path);
    // With the file gone the result is false, so a caller must look at it before using the digest.
    EXPECT_FALSE(file_digest(path.c_str(), &digest));
}

}  // namespace
