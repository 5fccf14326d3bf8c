// The platform seam as the real program has it: each call is the Allegro function it names.
#include "shell/platform.h"

namespace platform {

int screen_w() {
    // SCREEN_W is 0 until a graphics mode is set, so anything sized from it must wait for
    // init_game.
    return SCREEN_W;
}
int screen_h() {
    return SCREEN_H;
}
// The area copied is the screen's, not the buffer's, so the buffer should be at least that large,
// as the one title_menu creates is.
void present(BITMAP* buffer) {
    ::blit(buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}

int install_int_ex(void (*proc)(), long speed) {
    // The leading :: is needed: without it the name would find this very function and recurse. The
    // speed is in Allegro's timer ticks, whereas install_int below takes milliseconds.
    return ::install_int_ex(proc, speed);
}
int install_int(void (*proc)(), long msecs) {
    return ::install_int(proc, msecs);
}
void remove_int(void (*proc)()) {
    ::remove_int(proc);
}

int play_midi(MIDI* midi, int loop) {
    return ::play_midi(midi, loop);
}
void stop_midi() {
    ::stop_midi();
}
void midi_pause() {
    ::midi_pause();
}
void midi_resume() {
    ::midi_resume();
}

int play_sample(const SAMPLE* sample, int vol, int pan, int freq, int loop) {
    return ::play_sample(sample, vol, pan, freq, loop);
}
void stop_sample(const SAMPLE* sample) {
    ::stop_sample(sample);
}
void set_volume(int digi_volume, int midi_volume) {
    ::set_volume(digi_volume, midi_volume);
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

}  // namespace platform
