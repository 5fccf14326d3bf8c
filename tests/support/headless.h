// The headless platform: a virtual clock that runs the real timer callbacks, a scripted
// keyboard buffer and gamepad, a memory bitmap for the screen, and a log of the music and
// sound calls.
#pragma once

#include <allegro.h>

#include <functional>
#include <string>
#include <vector>

namespace headless {

// One music, sample or volume call the game made, in order, with the arguments it took.
struct SoundCall {
    std::string name;              // "play_midi", "stop_midi", "midi_pause", "midi_resume",
                                   // "play_sample", "stop_sample", "set_volume"
    const void* object = nullptr;  // the MIDI or SAMPLE, if any
    int volume = 0;                // play_sample
    int pan = 0;                   // play_sample
    int frequency = 0;             // play_sample
    int loop = 0;                  // play_sample, play_midi
    int effects_volume = 0;        // set_volume: the digital volume
    int music_volume = 0;          // set_volume: the MIDI volume
};

// Allegro without a system driver, for memory bitmaps and datafiles; the first call of a
// process sets it up, later ones do nothing. A benchmark that draws on a real display passes
// SYSTEM_AUTODETECT before anything else calls it.
void init_allegro(int system_id = SYSTEM_NONE);

// Forgets timers, keys, the pad, log and the presented frame; virtual time back to 0.
void reset();

// Virtual time in Allegro timer ticks (1193 a millisecond, as MSEC_TO_TIMER counts).
long long now();
// Runs every installed timer callback that falls due in the next `ms` milliseconds, in time
// order (ties in installation order).
void advance_ms(long ms);
void advance_us(long us);
// The process (or only its timer thread) stood still for `ms` and went on, as after SIGSTOP
// and SIGCONT: the clock moves on with no call, then, as Allegro's timer thread does, each
// callback in turn, in installation order, is called back to back once for every period it
// missed.
void stop_ms(long ms);
// The period, in timer ticks, of an installed callback; 0 when it is not installed.
long period_of(void (*proc)());

// Called at every present() and keypressed(), so that a blocking loop can be driven: the
// hook typically advances the clock and feeds keys.
void set_poll_hook(std::function<void()> hook);

// Keys waiting in the buffer, as readkey returns them (scancode << 8 | ascii).
void push_key(int scancode);
int keys_waiting();

// A pad in Allegro's joy[0], as its Linux driver reports one: `sticks` sticks of two axes
// each and `buttons` buttons, all at rest. The game sees it where it sees a real one; plugged
// and unplugged here, it was there at start or never.
void plug_pad(int sticks, int buttons);
void unplug_pad();
// The pad's device comes and goes while the game runs, as when it is plugged in or pulled
// out: pulled, the pad the game installed fails its polls and joy[] keeps its last state
// until the game removes it; inserted, the device is there for the game to install.
void insert_pad(int sticks, int buttons);
void pull_pad();
// How many times the game has looked for the pad's device since it was last plugged or
// unplugged.
long pad_device_looks();
// A button held on the pad's device itself, whatever the game has installed: the first poll
// after an install reads it, as a new reader of the kernel's device is first told what is
// held.
void hold_device_button(int button, bool down);
void set_pad_button(int button, bool down);
// One axis of a stick (0 across, 1 up and down) at -1 (left or up), 0 or 1 (right or down).
void set_pad_axis(int stick, int axis, int direction);
// How many times the game has polled the pad.
long pad_polls();

// The last frame handed to present() (a copy), or nullptr before the first.
BITMAP* last_frame();
long presents();
// While a target is set, present() blits each frame onto it (the real `screen`, say) in place
// of keeping the copy; nullptr goes back to the copy. reset() keeps the target.
void set_present_target(BITMAP* target);

std::vector<SoundCall>& sound_log();
int count_calls(const std::string& name);

}  // namespace headless
