// Stopping by SIGINT, SIGTERM, SIGHUP or SIGQUIT: the handler only records the signal, the title,
// the level loop, the pause and the main cycle leave at the end of the frame that sees it, and the
// program then ends by that signal.
#include <gtest/gtest.h>

#include <allegro.h>
#include <X11/Xlib.h>
#include <allegro/internal/aintern.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/indexes.h"
#include "platform/lost_display.h"
#include "platform/stop_signals.h"
#include "platform/volumes.h"
#include "play/level_loop.h"
#include "play/reset_game_state.h"
#include "shell/main_cycle.h"
#include "ticks/ticks.h"
#include "shell/title_menu.h"
#include "stage/stage_script.h"
#include "tests/support/case_names.h"
#include "tests/support/fixture_datafile.h"
#include "tests/support/headless.h"
#include "tests/support/level_driver.h"

namespace {

using case_names::operator<<;

using fixture_colour::FIRST_BITMAP;

constexpr int CHILD_WENT_ON = 7;

// Every test leaves the flag as it found it: no stop requested.
class StopTest : public testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        headless::init_allegro();
        headless::reset();
        stop_signal = 0;
    }
    void TearDown() override { stop_signal = 0; }
};

class StopSignal : public StopTest, public testing::WithParamInterface<int> {};

// The first only records itself; the second, should the program not get out, ends it.
TEST_P(StopSignal, FirstIsRecordedAndSecondEndsTheProgramAtOnce) {
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            note_ignored_stop_signals();
            catch_stop_signals();
            std::raise(signal);
            if (stop_signal != signal)
                std::_Exit(1);
            std::raise(signal);
            std::_Exit(CHILD_WENT_ON);
        },
        testing::KilledBySignal(signal), "");
}

// Started ignored (nohup, a script's background job), it stays ignored even though the
// library hooks it in between.
TEST_P(StopSignal, IgnoredAtTheStartStaysIgnored) {
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            std::signal(signal, SIG_IGN);
            note_ignored_stop_signals();
            std::signal(signal, [](int) { std::_Exit(1); });
            catch_stop_signals();
            std::raise(signal);
            std::_Exit(stop_signal == 0 ? CHILD_WENT_ON : 2);
        },
        testing::ExitedWithCode(CHILD_WENT_ON), "");
}

TEST_P(StopSignal, AfterTheShutdownTheProgramEndsByTheSignalReceived) {
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            catch_stop_signals();
            std::raise(signal);
            end_by_stop_signal();
            std::_Exit(CHILD_WENT_ON);
        },
        testing::KilledBySignal(signal), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(strsignal(info.param)); });

class FaultSignal : public StopTest, public testing::WithParamInterface<int> {};

// The library hooks the faults too, with a handler that shuts it down from inside them or
// aborts; the game's own ends by the fault itself, and leaves no unfinished file behind.
TEST_P(FaultSignal, EndsTheProgramByItselfWithTheUnfinishedFileRemoved) {
    const int signal = GetParam();
    // The same name in the death test's child, which runs this test again from the start.
    const std::string file = testing::TempDir() + "vexilor-fault-" + sigabbrev_np(signal);
    const char* name = file.c_str();
    const int fd = open(name, O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EXIT(
        {
            std::signal(signal, [](int) { std::_Exit(1); });
            catch_stop_signals();
            hold_unfinished_file(name);
            std::raise(signal);
            std::_Exit(CHILD_WENT_ON);
        },
        testing::KilledBySignal(signal), "");
    EXPECT_NE(access(name, F_OK), 0) << name << " was left behind";
    unlink(name);
}

INSTANTIATE_TEST_SUITE_P(Signals, FaultSignal, testing::Values(SIGSEGV, SIGFPE, SIGILL, SIGABRT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// As Xlib does when the display has gone away in the middle of the library's shutdown.
void exit_like_a_lost_display() {
    std::exit(1);
}

TEST_F(StopTest, ADisplayLostDuringTheShutdownStillEndsByTheSignal) {
    EXPECT_EXIT(
        {
            _add_exit_func(exit_like_a_lost_display, "lost display");
            catch_stop_signals();
            std::raise(SIGTERM);
            end_by_stop_signal();
            std::_Exit(CHILD_WENT_ON);
        },
        testing::KilledBySignal(SIGTERM), "");
}

// Xlib's handler of a lost display, as the game sets it.
XIOErrorHandler lost_display_handler() {
    end_at_once_when_display_lost();
    const XIOErrorHandler ours = XSetIOErrorHandler(nullptr);
    XSetIOErrorHandler(ours);
    return ours;
}

// A logout sends the stopping signal and then ends the display: the game ends by the signal,
// as the caller expects, not by the lost display's status.
TEST_F(StopTest, ADisplayLostAfterAStoppingSignalEndsByTheSignal) {
    EXPECT_EXIT(
        {
            catch_stop_signals();
            std::raise(SIGHUP);
            lost_display_handler()(nullptr);
            std::_Exit(CHILD_WENT_ON);
        },
        testing::KilledBySignal(SIGHUP), "");
}

// The title on a small fixture, with the clock moving 5 ms at every poll.
class TitleStop : public StopTest {
  protected:
    void SetUp() override {
        StopTest::SetUp();
        size_title_pictures(&data);
        data.select();
        install_start_tickers();
    }

    FixtureDatafile data;
};

enum class TitlePlace { slide, jingle, menu, attract };

struct TitleCase {
    TitlePlace place;
    const char* name;
};

class TitleStopAt : public TitleStop, public testing::WithParamInterface<TitleCase> {};

bool at(TitlePlace place, bool jingle_played) {
    BITMAP* f = headless::last_frame();
    if (!f)
        return false;
    switch (place) {
        case TitlePlace::slide:
            return getpixel(f, 0, 0) == fixture_colour::BLUE && !jingle_played;
        case TitlePlace::jingle:
            return jingle_played && headless::now() > 2000 * TIMER_TICKS_PER_MS;
        case TitlePlace::menu:
            return getpixel(f, 400, 61) == FIRST_BITMAP + obj::MENU_LOGO;
        case TitlePlace::attract:
            return getpixel(f, 0, 0) == FIRST_BITMAP + obj::ATTRACT_PICTURE;
    }
    return false;
}

// The title leaves as F12 does, after at most the frame that saw the signal, and swallows
// no key it was not given.
TEST_P(TitleStopAt, TheTitleQuitsAtTheEndOfTheFrame) {
    const TitlePlace place = GetParam().place;
    long presents_at_stop = -1;
    long long time_at_stop = 0;
    bool intro_cut = false;
    headless::set_poll_hook([&] {
        headless::advance_ms(5);
        if (presents_at_stop >= 0) {
            // A title that does not leave is made to, so the test fails rather than hangs.
            if (headless::presents() > presents_at_stop + 100 && headless::keys_waiting() == 0)
                headless::push_key(KEY_F12);
            return;
        }
        // The menu and the attract screen come after a key cuts the intro short.
        if ((place == TitlePlace::menu || place == TitlePlace::attract) && !intro_cut &&
            headless::last_frame()) {
            headless::push_key(KEY_A);
            intro_cut = true;
        }
        if (at(place, headless::count_calls("play_sample") > 0)) {
            stop_signal = SIGTERM;
            presents_at_stop = headless::presents();
            time_at_stop = headless::now();
        }
    });
    EXPECT_EQ(title_menu(data.get()), MENU_QUIT);
    ASSERT_GE(presents_at_stop, 0);
    EXPECT_LE(headless::presents() - presents_at_stop, 1);
    // A few polls of the presses, never the rest of a wait: the intro alone waits seconds.
    EXPECT_LE(headless::now() - time_at_stop, 50 * TIMER_TICKS_PER_MS);
    EXPECT_EQ(headless::keys_waiting(), 0);
}

INSTANTIATE_TEST_SUITE_P(Places, TitleStopAt,
                         testing::Values(TitleCase{TitlePlace::slide, "slide"},
                                         TitleCase{TitlePlace::jingle, "jingle"},
                                         TitleCase{TitlePlace::menu, "menu"},
                                         TitleCase{TitlePlace::attract, "attract"}),
                         case_names::by_name);

// In play and in the pause the life ends with the frame that sees the signal; unlike ESC, the
// game's record is left as it stood.
TEST_F(StopTest, PlayEndsWithTheFrameThatSeesTheSignal) {
    FixtureDatafile data;
    std::unique_ptr<GameState> state(reset_game_state(data.get(), nullptr, true));
    state->lives = 2;
    const std::vector<SpawnEntry> script = empty_script();
    LevelDriver driver(state.get(), data.get(), script.data());
    driver.run_until(1000);
    ASSERT_FALSE(driver.over());
    stop_signal = SIGINT;
    EXPECT_FALSE(driver.step());
    EXPECT_EQ(state->lives, 2);
}

TEST_F(StopTest, APauseEndsWhenTheSignalComesAndSoDoesTheLife) {
    FixtureDatafile data;
    std::unique_ptr<GameState> state(reset_game_state(data.get(), nullptr, true));
    const std::vector<SpawnEntry> script = empty_script();
    LevelDriver driver(state.get(), data.get(), script.data());
    driver.tap(1000, KEY_F1);
    long polls_in_pause = 0;
    driver.set_poll_observer([&](long polls) {
        if (polls > 1 && ++polls_in_pause == 50)
            stop_signal = SIGHUP;
        // A pause that does not end is ended, so the test fails rather than hangs.
        if (polls_in_pause == 1000)
            headless::push_key(KEY_F1);
    });
    driver.run_until(990);
    EXPECT_FALSE(driver.step());
    EXPECT_EQ(polls_in_pause, 50);
    EXPECT_EQ(headless::count_calls("midi_resume"), 1);
}

// A signal in the middle of a game with lives left: no more lives, no title again.
TEST_F(StopTest, TheMainCycleEndsWithoutAnotherLifeOrTitle) {
    FixtureDatafile data;
    data.resize_bitmap(obj::SHIP_LEVEL, 32, 16);
    data.resize_bitmap(obj::HUD_PANEL, 800, 48);
    data.select();
    install_start_tickers();
    const auto stage_tunes = [&] {
        int n = 0;
        for (const auto& c : headless::sound_log())
            n += c.name == "play_midi" && c.object == data.get()[obj::STAGE_TUNE].dat;
        return n;
    };
    bool intro_cut = false;
    long level_polls = 0;
    headless::set_poll_hook([&] {
        headless::advance_ms(5);
        if (stage_tunes() > 0) {
            if (++level_polls == 100)
                stop_signal = SIGTERM;
        } else if (headless::keys_waiting() == 0) {
            headless::push_key(intro_cut ? KEY_SPACE : KEY_A);
            intro_cut = true;
        }
    });
    main_cycle(data.get());
    EXPECT_EQ(stage_tunes(), 1);
    EXPECT_GE(level_polls, 100);
    int title_volumes = 0;
    for (const auto& c : headless::sound_log())
        title_volumes += c.name == "set_volume" && c.effects_volume == FULL_EFFECTS_VOLUME &&
                         c.music_volume == FULL_MUSIC_VOLUME;
    EXPECT_EQ(title_volumes, 1);
}

}  // namespace
