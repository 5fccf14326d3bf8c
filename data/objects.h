// Typed access to the objects of the loaded datafile, by index.
#pragma once

#include <allegro.h>

inline BITMAP* bitmap_object(DATAFILE* datafile, int index) {
    return static_cast<BITMAP*>(datafile[index].dat);
}
inline MIDI* midi_object(DATAFILE* datafile, int index) {
    return static_cast<MIDI*>(datafile[index].dat);
}
inline SAMPLE* sample_object(DATAFILE* datafile, int index) {
    return static_cast<SAMPLE*>(datafile[index].dat);
}
inline RGB* palette_object(DATAFILE* datafile, int index) {
    return static_cast<RGB*>(datafile[index].dat);
}
