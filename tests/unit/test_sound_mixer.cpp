// The volume arithmetic of the real sound seam: effects scaled apart from the music, and held
// music notes following a fade without drifting.
#include "platform/sound_mixer.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using case_names::operator<<;

// Checks how SoundMixer turns volumes into voice levels, for effects and for music. Each test
// resets a mixer and sets its volumes by hand. The music tests pass the new volume to
// music_voice_level while the mixer still holds the old one, and store it in the mixer after the
// call, so that order is part of what they rely on.
struct EffectCase {
    const char* name;
    std::int32_t requested;
    std::int32_t effects_volume;
    std::int32_t level;
};

class EffectLevel : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectLevel, ScalesTheRequestByTheEffectsVolumeOnly) {
    SoundMixer mixer;
    reset_sound_mixer(&mixer);
    mixer.effects_volume = GetParam().effects_volume;
    // With the music at zero, a level that took the music volume into account would come out as 0
    // and fail the louder rows.
    mixer.music_volume = 0;
    EXPECT_EQ(effect_voice_level(&mixer, GetParam().requested), GetParam().level);
}

// The level is requested * effects_volume / 255, rounded down: 200 * 230 / 255 gives 180, and 250
// * 1 / 255 gives 0. The request of 300 comes out as 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectLevel,
    ::testing::Values(
        EffectCase{
            .name = "silent_before_the_fade_in", .requested = 250, .effects_volume = 0, .level = 0},
        EffectCase{.name = "first_fade_step", .requested = 250, .effects_volume = 1, .level = 0},
        EffectCase{.name = "paused", .requested = 200, .effects_volume = 230, .level = 180},
        EffectCase{.name = "full", .requested = 250, .effects_volume = 255, .level = 250},
        EffectCase{
            .name = "request_above_range", .requested = 300, .effects_volume = 255, .level = 255}),
    case_names::by_name);

SoundMixer mixer_at_music_volume(std::int32_t volume) {
    SoundMixer mixer;
    reset_sound_mixer(&mixer);
    mixer.music_volume = volume;
    return mixer;
}

TEST(MusicVoiceLevel, AHeldNoteFollowsAFadeStepByStepWithoutDrift) {
    SoundMixer mixer = mixer_at_music_volume(170);
    std::int32_t level = 46;
    for (std::int32_t volume = 169; volume >= 1; --volume) {
        level = music_voice_level(&mixer, 7, level, volume);
        mixer.music_volume = volume;
        // Scaling the rounded level again at each step would drift: 46 becomes 45 at volume 169
        // and then 44 at 168, where 46 * 168 / 170 is still 45.
        ASSERT_EQ(level, 46 * volume / 170) << "at music volume " << volume;
    }
}

TEST(MusicVoiceLevel, ANoteStruckSinceTheLastChangeScalesFromItsOwnLevel) {
    SoundMixer mixer = mixer_at_music_volume(170);
    // Halving the volume halves the level, 32 to 16. The next call passes 40 instead of that 16,
    // so it must scale from 40: 40 * 170 / 85 is 80.
    EXPECT_EQ(music_voice_level(&mixer, 3, 32, 85), 16);
    mixer.music_volume = 85;
    // The synthesizer struck a louder note on the voice at volume 85.
    EXPECT_EQ(music_voice_level(&mixer, 3, 40, 170), 80);
    mixer.music_volume = 170;
    // Another voice keeps its own history.
    EXPECT_EQ(music_voice_level(&mixer, 4, 30, 85), 15);
}

TEST(MusicVoiceLevel, StaysInRangeAndLeavesNotesStruckAtVolumeZeroAsTheyAre) {
    SoundMixer mixer = mixer_at_music_volume(40);
    // 200 * 255 / 40 would be 1275, so the result is held at 255.
    EXPECT_EQ(music_voice_level(&mixer, 0, 200, 255), 255);
    SoundMixer silent = mixer_at_music_volume(0);
    // An old volume of 0 gives no ratio to scale by, so the level passed in comes back.
    EXPECT_EQ(music_voice_level(&silent, 0, 0, 170), 0);
}

}  // namespace
