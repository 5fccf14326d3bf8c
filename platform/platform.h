// The few Allegro services a headless run must replace: the screen, timers and the clock,
// music, sound output, the keyboard buffer and the gamepad. The game calls these
// instead of the Allegro functions of the same names; the real program links platform_allegro.cpp,
// headless runs link their own.
#pragma once

#include <allegro.h>

#include <cstdint>

namespace platform {

// The game's own picture, 800x600, whatever size the screen is.
int screen_w();
int screen_h();
// blit(buffer, screen, 0, 0, 0, 0, 800, 600), or with a scale set, the frame grown by it on
// the screen, centred on black (platform/screen_scale.h).
void present(BITMAP* buffer);
// After the screen mode is set: each frame from now on is grown by `scale`, or by the largest
// whole scale the screen holds if that is less, and centred on the screen.
void set_screen_scale(int scale);

// Allegro's timer callbacks, each paced against the monotonic clock (platform/tick_pace.h):
// a burst after the process was stopped does not reach them.
int install_int_ex(void (*proc)(), long speed);
int install_int(void (*proc)(), long msecs);
void remove_int(void (*proc)());

// The monotonic clock, in nanoseconds from an arbitrary start.
std::int64_t monotonic_ns();
// Sleeps until the monotonic clock reads `ns`; returns at once if it already has.
void rest_until_ns(std::int64_t ns);

int play_midi(MIDI* midi, int loop);
void stop_midi();
void midi_pause();
void midi_resume();

int play_sample(const SAMPLE* sample, int vol, int pan, int freq, int loop);
void stop_sample(const SAMPLE* sample);
void set_volume(int digi_volume, int midi_volume);

int keypressed();
int readkey();
void clear_keybuf();

// Brings Allegro's joy[] up to date with the pad; -1 when its device has gone (unplugged),
// which Allegro's driver itself ignores, keeping the last state in joy[].
int poll_joystick();
// install_joystick(JOY_TYPE_AUTODETECT) and remove_joystick.
int install_joystick();
void remove_joystick();
// Whether the pad's device node is there, where Allegro's driver opens it, and, while no pad
// is installed, answers as a joystick; a cheap look that never blocks.
bool joystick_device_present();

}  // namespace platform
