// The sound settings that crash or stall Allegro when absurd: each one outside its limits is
// replaced for the run, with a line naming it, and sound in limits is left as written.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/sound_config.h"
#include "tests/support/headless.h"

namespace {

// One [sound] section, the three numbers Allegro must read once it has been checked, and the lines
// expected, in their order.
struct Case {
    const char* what;
    const char* config;            // the [sound] section's lines
    int freq, fragsize, numfrags;  // as Allegro will then read them; -2 for not set
    std::vector<std::string> lines;
};

// A fragment must last from 10 to 100 ms at the rate in use: 441 to 4410 frames at 44100 Hz, 480
// to 4800 at 48000. With no rate set, 44100 is assumed. A refused fragment becomes the lowest
// allowed, a refused count of fragments becomes 5. The rate is settled first, so 960 frames beside
// a refused rate of 1 Hz is judged at 44100 and stays. When both are refused, the line for
// alsa_numfrags comes before the one for alsa_fragsize.
const Case cases[] = {
    {"the installed set-up", "sound_freq = 44100\nalsa_fragsize = 441\n", 44100, 441, -2, {}},
    {"nothing set", "", -2, -2, -2, {}},
    {"the limits", "sound_freq = 8000\nalsa_fragsize = 80\nalsa_numfrags = 1\n", 8000, 80, 1, {}},
    {"the other limits",
     "sound_freq = 192000\nalsa_fragsize = 19200\nalsa_numfrags = 8\n",
     192000,
     19200,
     8,
     {}},
    {"a fragment of 16 frames, which starves the sound",
     "alsa_fragsize = 16\n",
     -2,
     441,
     -2,
     {"vexilor: allegro.cfg: [sound] alsa_fragsize = 16 no es valido (de 441 a 4410); se usa 441"}},
    {"a fragment one frame short of 10 ms at the lowest rate",
     "sound_freq = 8000\nalsa_fragsize = 79\n",
     8000,
     80,
     -2,
     {"vexilor: allegro.cfg: [sound] alsa_fragsize = 79 no es valido (de 80 a 800); se usa 80"}},
    {"the installed fragment at 48000 Hz, short of 10 ms",
     "sound_freq = 48000\nalsa_fragsize = 441\n",
     48000,
     480,
     -2,
     {"vexilor: allegro.cfg: [sound] alsa_fragsize = 441 no es valido (de 480 a 4800); se usa "
      "480"}},
    {"a fragment past 100 ms",
     "alsa_fragsize = 4411\n",
     -2,
     441,
     -2,
     {"vexilor: allegro.cfg: [sound] alsa_fragsize = 4411 no es valido (de 441 a 4410); se usa "
      "441"}},
    {"a fragment the driver chooses, which runs fast",
     "alsa_fragsize = 0\n",
     -2,
     441,
     -2,
     {"vexilor: allegro.cfg: [sound] alsa_fragsize = 0 no es valido (de 441 a 4410); se usa 441"}},
    {"minutes of buffering",
     "alsa_fragsize = 4410\nalsa_numfrags = 1024\n",
     -2,
     4410,
     5,
     {"vexilor: allegro.cfg: [sound] alsa_numfrags = 1024 no es valido (de 1 a 8); se usa 5"}},
    {"a rate of 1 Hz",
     "sound_freq = 1\nalsa_fragsize = 441\n",
     44100,
     441,
     -2,
     {"vexilor: allegro.cfg: [sound] sound_freq = 1 no es valido (de 8000 a 192000); se usa "
      "44100"}},
    {"a fragment for 96000 Hz at a rate refused, judged at the rate used",
     "sound_freq = 1\nalsa_fragsize = 960\n",
     44100,
     960,
     -2,
     {"vexilor: allegro.cfg: [sound] sound_freq = 1 no es valido (de 8000 a 192000); se usa "
      "44100"}},
    {"a fragment of a thousand million frames and none of them",
     "alsa_fragsize = 1000000000\nalsa_numfrags = 0\n",
     -2,
     441,
     5,
     {"vexilor: allegro.cfg: [sound] alsa_numfrags = 0 no es valido (de 1 a 8); se usa 5",
      "vexilor: allegro.cfg: [sound] alsa_fragsize = 1000000000 no es valido (de 441 a 4410); "
      "se usa 441"}},
    {"a negative fragment",
     "alsa_fragsize = -1\n",
     -2,
     441,
     -2,
     {"vexilor: allegro.cfg: [sound] alsa_fragsize = -1 no es valido (de 441 a 4410); se usa "
      "441"}},
    {"words for a number",
     "sound_freq = fast\n",
     44100,
     -2,
     -2,
     {"vexilor: allegro.cfg: [sound] sound_freq = fast no es valido (de 8000 a 192000); se usa "
      "44100"}},
    {"a rate in hexadecimal, as Allegro reads it", "sound_freq = 0xAC44\n", 0xAC44, -2, -2, {}},
    {"a number with words after it",
     "alsa_numfrags = 4 fragments\n",
     -2,
     -2,
     5,
     {"vexilor: allegro.cfg: [sound] alsa_numfrags = 4 fragments no es valido (de 1 a 8); se "
      "usa 5"}},
    {"a rate beyond any int",
     "sound_freq = 4294967296\n",
     44100,
     -2,
     -2,
     {"vexilor: allegro.cfg: [sound] sound_freq = 4294967296 no es valido (de 8000 a 192000); se "
      "usa 44100"}},
    {"an empty value, unset for Allegro too", "sound_freq =\n", -2, -2, -2, {}},
    {"mono, which corrupts Allegro's mixer",
     "sound_stereo = 0\n",
     -2,
     -2,
     -2,
     {"vexilor: allegro.cfg: [sound] sound_stereo = 0 no es valido (solo vale 1); se usa 1"}},
};

TEST(SoundConfig, AbsurdSettingsAreReplacedForTheRunAndNamed) {
    headless::init_allegro();
    for (const Case& c : cases) {
        // digi_card stands in every case as a setting nobody should touch; it is read back at the
        // end of the loop.
        const std::string text = std::string("[sound]\ndigi_card = 0\n") + c.config;
        set_config_data(text.c_str(), static_cast<int>(text.size()));
        // Allegro looks in an override before the configuration itself, so a value replaced in an
        // earlier case would hide the one written here.
        override_config_file(nullptr);
        EXPECT_EQ(replace_absurd_sound_settings(), c.lines) << c.what;
        // Read back through Allegro, as its drivers do, so the test sees the value in force and
        // not just the message. The -2 is returned for a key that is not set; -1 would not do as
        // well, since one case writes it. Allegro takes hexadecimal here, so 0xAC44 is 44100 and
        // passes, unlike a number of the [vexilor] section.
        EXPECT_EQ(get_config_int("sound", "sound_freq", -2), c.freq) << c.what;
        EXPECT_EQ(get_config_int("sound", "alsa_fragsize", -2), c.fragsize) << c.what;
        EXPECT_EQ(get_config_int("sound", "alsa_numfrags", -2), c.numfrags) << c.what;
        // The player's own settings stay as they were written.
        EXPECT_EQ(get_config_int("sound", "digi_card", -2), 0) << c.what;
    }
    // Leaves no replaced value in force for the tests that come after.
    override_config_file(nullptr);
}

// The other numbers the drivers read: each one's limits are kept, and one step outside either
// limit, a huge number and a word are refused for its fall-back.
TEST(SoundConfig, EveryNumberTheDriversReadKeepsItsLimits) {
    headless::init_allegro();
    for (const SoundSettingLimit& s : SOUND_SETTING_LIMITS) {
        // Both limits belong to the range, so each must pass without a line and be read back
        // unchanged.
        for (const long good : {static_cast<long>(s.min), static_cast<long>(s.max)}) {
            const std::string text =
                std::string("[sound]\n") + s.key + " = " + std::to_string(good) + "\n";
            set_config_data(text.c_str(), static_cast<int>(text.size()));
            override_config_file(nullptr);
            EXPECT_TRUE(replace_absurd_sound_settings().empty()) << s.key << " = " << good;
            EXPECT_EQ(get_config_int("sound", s.key, -2), good) << s.key;
        }
        // The 1L makes the sums in long, so a limit at the edge of int does not overflow on the
        // way to its text. The last two values are the largest int and a word that is no number at
        // all.
        for (const std::string& bad : {std::to_string(s.min - 1L), std::to_string(s.max + 1L),
                                       std::string("2147483647"), std::string("seven")}) {
            const std::string text = std::string("[sound]\n") + s.key + " = " + bad + "\n";
            set_config_data(text.c_str(), static_cast<int>(text.size()));
            override_config_file(nullptr);
            const std::vector<std::string> lines = replace_absurd_sound_settings();
            // An assertion that stops the test, because lines[0] is read below and an empty list
            // has none.
            ASSERT_EQ(lines.size(), 1u) << s.key << " = " << bad;
            // Only the start and the end of the line are compared. The limits between them are
            // worded differently from setting to setting, as with sound_stereo, which says "solo
            // vale 1" instead of a range.
            const std::string named = std::string("vexilor: allegro.cfg: [sound] ") + s.key +
                                      " = " + bad + " no es valido (";
            const std::string used = "); se usa " + std::to_string(s.fallback);
            // rfind with position 0 can match only at the very start, so this asks whether the
            // line begins with `named`.
            EXPECT_EQ(lines[0].rfind(named, 0), 0u) << lines[0];
            // The min keeps the subtraction from wrapping round when the line is shorter than the
            // ending looked for; the whole line is then compared and fails plainly.
            EXPECT_EQ(lines[0].substr(lines[0].size() - std::min(lines[0].size(), used.size())),
                      used)
                << lines[0];
            EXPECT_EQ(get_config_int("sound", s.key, -2), s.fallback) << s.key << " = " << bad;
        }
    }
    override_config_file(nullptr);
}

// A named pipe where DIGMID finds its patches would hang the start: it is named and the music
// left out; a regular file, a patch folder or another MIDI driver is left alone.
TEST(SoundConfig, PatchesThatAreAPipeLeaveTheMusicOut) {
    headless::init_allegro();
    namespace fs = std::filesystem;
    // The process number in the name keeps two runs at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("vexilor-patches-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string pipe = (folder / "patches.dat").string();
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here.
    // The test ends only because the check looks at what kind of file it is without opening it
    // that way.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const char* allegro_before = std::getenv("ALLEGRO");
    // DIGMID also looks for patches.dat in the folder this variable names, so the pipe is found
    // even when the configuration says nothing of patches.
    setenv("ALLEGRO", folder.c_str(), 1);
    const std::string said =
        "vexilor: " + pipe +
        ": no es un archivo normal (es una tuberia o un dispositivo); se juega sin musica";
    // Hides the outer Case inside this test.
    struct Case {
        const char* config;
        bool refused;
    };
    // Kept in a variable of its own because the case below holds only a pointer into it.
    const std::string named = "[sound]\npatches = " + pipe + "\n";
    // The pipe matters when DIGMID is chosen by name, when no driver is chosen and when `patches`
    // points straight at it. With AMID or with music off the patches are not read, so nothing is
    // said.
    for (const Case& c :
         {Case{"[sound]\nmidi_card = DIGI\n", true}, Case{"", true}, Case{named.c_str(), true},
          Case{"[sound]\nmidi_card = AMID\n", false}, Case{"[sound]\nmidi_card = 0\n", false}}) {
        set_config_data(c.config, static_cast<int>(std::string(c.config).size()));
        EXPECT_EQ(unreadable_patches_line(), c.refused ? said : "") << c.config;
    }
    // The same path now becomes a folder and then a regular file, so only the kind of file changes
    // between the checks.
    fs::remove(pipe);
    // An empty configuration, which was refused above while the path was a pipe, so the silence
    // below comes from the new kind of file.
    set_config_data("", 0);
    fs::create_directory(pipe);
    EXPECT_EQ(unreadable_patches_line(), "") << "a folder";
    fs::remove(pipe);
    { std::ofstream(pipe) << "patches"; }
    // The contents are no real patches and still nothing is said: the kind of file is judged, not
    // what it holds.
    EXPECT_EQ(unreadable_patches_line(), "") << "a regular file";
    if (allegro_before)
        setenv("ALLEGRO", allegro_before, 1);
    else
        unsetenv("ALLEGRO");
    fs::remove_all(folder);
}

}  // namespace
