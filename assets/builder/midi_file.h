// Standard MIDI files cut into the tracks of Allegro's MIDI object.
#pragma once

#include <string>

#include "objects.h"

namespace datbuild {

MidiData read_midi_file(const std::string& path);

}  // namespace datbuild
