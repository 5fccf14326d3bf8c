// The objects of a datafile as the builder holds them before writing.
#pragma once

#include <allegro.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace datbuild {

struct BitmapDeleter {
    void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using BitmapPtr = std::unique_ptr<BITMAP, BitmapDeleter>;

// A standard MIDI file cut into the tracks Allegro's MIDI object keeps.
struct MidiData {
    int divisions = 0;
    std::vector<std::vector<std::uint8_t>> tracks;  // at most MIDI_TRACKS
};

// PCM sound as Allegro's SAMPLE object keeps it in a datafile.
struct SampleData {
    int bits = 0;  // 8 or 16
    bool stereo = false;
    int frequency = 0;
    int length = 0;                  // in sample frames
    std::vector<std::uint8_t> data;  // unsigned; 16-bit values little-endian; frames interleaved
};

struct DatObject {
    int type = 0;                         // Allegro DAT_* id
    std::string name;                     // NAME property
    BitmapPtr bitmap;                     // DAT_BITMAP, 8-bit
    MidiData midi;                        // DAT_MIDI
    SampleData sample;                    // DAT_SAMPLE
    std::array<RGB, PAL_SIZE> palette{};  // DAT_PALETTE
};

}  // namespace datbuild
