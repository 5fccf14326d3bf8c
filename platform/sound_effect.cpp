// How every sound effect of the game is started.
#include "platform/sound_effect.h"

#include "platform/platform.h"

namespace {

// Allegro pans from 0 (left) to 255 (right): 128 is the middle, where 100 would sit the
// effects well to the left of the music.
constexpr int CENTRE_PAN = 128;
constexpr int RECORDED_PITCH = 1000;
constexpr int NO_LOOP = 0;

}  // namespace

void play_effect(const SAMPLE* sample, int volume) {
    platform::play_sample(sample, volume, CENTRE_PAN, RECORDED_PITCH, NO_LOOP);
}
