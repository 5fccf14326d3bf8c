// The platform seam as the real program has it: each call is the Allegro function it names,
// except that the two volumes act apart even where the music is mixed as digital voices.
#include "platform/platform.h"

#include "platform/screen_scale.h"
#include "platform/sound_mixer.h"
#include "platform/tick_pace.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

// With DIGMID, Allegro plays every MIDI note as a digital voice beside the samples, so its own
// digital volume would scale the music too, and its MIDI volume reaches only notes struck after
// it changes. The seam therefore leaves Allegro's digital volume alone, gives each sample voice
// the effects volume itself, and carries every change of the MIDI volume over to the notes
// already sounding: the music then behaves as on a separate synthesizer.
namespace {

SoundMixer mixer = [] {
    SoundMixer m;
    reset_sound_mixer(&m);
    return m;
}();

// The voices DIGMID plays the notes on, first and one past the last; none with another driver,
// whose music the digital mixer never sees.
int first_music_voice() {
    return midi_driver == &midi_digmid ? midi_driver->basevoice : 0;
}
int end_music_voice() {
    return midi_driver == &midi_digmid ? midi_driver->basevoice + midi_driver->voices : 0;
}

void set_effects_volume(int volume) {
    mixer.effects_volume = volume;
    for (int voice = 0; voice < MIXER_VOICES; ++voice) {
        const bool music = voice >= first_music_voice() && voice < end_music_voice();
        if (!music && voice_check(voice))
            voice_set_volume(voice, effect_voice_level(&mixer, mixer.effect_request[voice]));
    }
}

// voice_stop rather than a zero volume: the synthesizer may set a held note's volume again
// (a channel volume at the top of a loop), and a stopped voice stays silent until a new note
// starts it.
void silence_music_voices() {
    for (int voice = first_music_voice(); voice < end_music_voice(); ++voice) {
        if (voice_check(voice))
            voice_stop(voice);
    }
}

void rescale_music_voices(int volume) {
    for (int voice = first_music_voice(); voice < end_music_voice(); ++voice) {
        const int level = voice_check(voice) ? voice_get_volume(voice) : -1;
        if (level < 0)
            continue;
        const int given = music_voice_level(&mixer, voice, level, volume);
        if (given != level)
            voice_set_volume(voice, given);
    }
}

void set_music_volume(int volume) {
    // Allegro's MIDI volume still scales the notes struck from now on.
    ::set_volume(-1, volume);
    if (volume == mixer.music_volume)
        return;
    if (volume == 0)
        silence_music_voices();
    else
        rescale_music_voices(volume);
    mixer.music_volume = volume;
}

// Each installed callback, with the pace that decides which of Allegro's calls reach it.
struct PacedTimer {
    void (*proc)() = nullptr;
    TickPace pace;
};

// Allegro has room for 16 timers; the game installs four.
constexpr int PACED_TIMERS = 8;
PacedTimer paced_timers[PACED_TIMERS];

// Where each finished frame goes on the screen: all of it, as the game always had it, unless
// a scale is set.
ScreenFit screen_fit{NATIVE_SCALE, 0, 0};
// Where the frame is grown before it goes to the screen; none at the native scale.
BITMAP* grown_frame = nullptr;

PacedTimer* find_paced_timer(void (*proc)()) {
    for (PacedTimer& t : paced_timers)
        if (t.proc == proc)
            return &t;
    return nullptr;
}

void paced_call(void* param) {
    PacedTimer* t = static_cast<PacedTimer*>(param);
    if (pace_call(&t->pace, platform::monotonic_ns()))
        t->proc();
}

}  // namespace

namespace platform {

int screen_w() {
    return GAME_WIDTH;
}
int screen_h() {
    return GAME_HEIGHT;
}
void present(BITMAP* buffer) {
    if (screen_fit.scale == NATIVE_SCALE && screen_fit.x == 0 && screen_fit.y == 0)
        ::blit(buffer, screen, 0, 0, 0, 0, GAME_WIDTH, GAME_HEIGHT);
    else
        draw_scaled(buffer, grown_frame, screen, screen_fit);
}
// Made once and kept for the run, as the screen is.
void set_screen_scale(int scale) {
    screen_fit = fit_on_screen(scale, SCREEN_W, SCREEN_H);
    grown_frame = create_grown_bitmap(screen_fit.scale);
}

// A callback installed again keeps its place and phase with the new period, as in Allegro.
int install_int_ex(void (*proc)(), long speed) {
    if (PacedTimer* t = find_paced_timer(proc)) {
        change_pace_period(&t->pace, speed);
        return ::install_param_int_ex(paced_call, t, speed);
    }
    PacedTimer* t = find_paced_timer(nullptr);
    if (!t)
        return -1;
    start_pace(&t->pace, speed, platform::monotonic_ns());
    t->proc = proc;
    const int result = ::install_param_int_ex(paced_call, t, speed);
    if (result != 0)
        t->proc = nullptr;
    return result;
}
int install_int(void (*proc)(), long msecs) {
    return install_int_ex(proc, MSEC_TO_TIMER(msecs));
}
void remove_int(void (*proc)()) {
    PacedTimer* t = find_paced_timer(proc);
    if (!t)
        return;
    ::remove_param_int(paced_call, t);
    t->proc = nullptr;
}

std::int64_t monotonic_ns() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void rest_until_ns(std::int64_t ns) {
    const timespec until{static_cast<time_t>(ns / 1'000'000'000),
                         static_cast<long>(ns % 1'000'000'000)};
    // A signal cuts the sleep short; the rest still lasts until the time asked for.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

int play_midi(MIDI* midi, int loop) {
    return ::play_midi(midi, loop);
}
void stop_midi() {
    ::stop_midi();
}
// Allegro's pause stops the player but leaves the notes it had struck sounding.
void midi_pause() {
    ::midi_pause();
    silence_music_voices();
}
void midi_resume() {
    ::midi_resume();
}

int play_sample(const SAMPLE* sample, int vol, int pan, int freq, int loop) {
    int voice = ::play_sample(sample, effect_voice_level(&mixer, vol), pan, freq, loop);
    if (voice >= 0 && voice < MIXER_VOICES)
        mixer.effect_request[voice] = clamp_volume(vol);
    return voice;
}
void stop_sample(const SAMPLE* sample) {
    ::stop_sample(sample);
}
void set_volume(int digi_volume, int midi_volume) {
    if (digi_volume >= 0)
        set_effects_volume(clamp_volume(digi_volume));
    if (midi_volume >= 0)
        set_music_volume(clamp_volume(midi_volume));
}

int keypressed() {
    return ::keypressed();
}
int readkey() {
    return ::readkey();
}
void clear_keybuf() {
    ::clear_keybuf();
}

// Allegro's driver reads every event waiting and shrugs off a read that fails; a pad pulled
// out fails it with ENODEV, which is left in errno.
int poll_joystick() {
    errno = 0;
    ::poll_joystick();
    return errno == ENODEV ? -1 : 0;
}
int install_joystick() {
    return ::install_joystick(JOY_TYPE_AUTODETECT);
}
void remove_joystick() {
    ::remove_joystick();
}

// The first pad's device as Allegro's Linux driver opens it: the configured one, else the
// first of the two usual places. While no pad is installed the device must also answer as a
// joystick: on anything else Allegro's driver fails and leaves its descriptor open, which
// four looks a second would pile up.
bool joystick_device_present() {
    const char* configured = get_config_string("joystick", "joystick_device_0", nullptr);
    if (!configured)
        configured = get_config_string("joystick", "joystick_device", nullptr);
    const char* device = configured;
    if (!device)
        device = access("/dev/input/js0", F_OK) == 0 ? "/dev/input/js0" : "/dev/js0";
    if (access(device, F_OK) != 0)
        return false;
    if (num_joysticks > 0)
        return true;
    const int fd = open(device, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int version = 0;
    const bool joystick = ioctl(fd, JSIOCGVERSION, &version) == 0;
    close(fd);
    return joystick;
}

}  // namespace platform
