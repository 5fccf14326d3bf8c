// Plays one tune, or some of its tracks, through Allegro's own DIGMID with the game's patches
// and sound set-up, so that the mix can be measured as the game plays it.
// Usage: vexilor-render-tune TUNE.mid SECONDS [only|without TRACK]
// Output goes to the sound device of allegro.cfg; point it at an ALSA file device to record.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A track that only ends: the player then skips it from the first beat.
unsigned char EMPTY_TRACK[] = {0x00, 0xFF, 0x2F, 0x00};

// The game's stage volume of the music.
constexpr int MUSIC_VOLUME = 170;

void silence_track(MIDI* midi, int track) {
    midi->track[track].data = EMPTY_TRACK;
    midi->track[track].len = sizeof EMPTY_TRACK;
}

void keep_tracks(MIDI* midi, const char* mode, int chosen) {
    const bool only = std::strcmp(mode, "only") == 0;
    for (int track = 0; track < MIDI_TRACKS; ++track) {
        // Track 0 carries the tempo, which every part needs.
        if (track == 0 || !midi->track[track].data)
            continue;
        if (only ? track != chosen : track == chosen)
            silence_track(midi, track);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s TUNE.mid SECONDS [only|without TRACK]\n", argv[0]);
        return 2;
    }
    if (allegro_init() != 0 || install_timer() != 0 ||
        install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) {
        std::fprintf(stderr, "no sound: %s\n", allegro_error);
        return 1;
    }
    MIDI* midi = load_midi(argv[1]);
    if (!midi) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    if (argc == 5)
        keep_tracks(midi, argv[3], std::atoi(argv[4]));
    set_volume(255, MUSIC_VOLUME);
    play_midi(midi, FALSE);
    rest(std::atoi(argv[2]) * 1000);
    stop_midi();
    return 0;
}
END_OF_MAIN()
