// PCM WAV files as the samples of a datafile.
#pragma once

#include <string>

#include "objects.h"

namespace datbuild {

SampleData read_wav_file(const std::string& path);

}  // namespace datbuild
