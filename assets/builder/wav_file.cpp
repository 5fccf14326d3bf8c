// PCM WAV files as the samples of a datafile.
#include "wav_file.h"

#include "source_files.h"

namespace datbuild {

namespace {

// Walks the chunks of a WAV file until it reaches the sound data, and returns from there. The
// format chunk must come earlier, because it gives the frame size and tells whether the samples
// need converting. Other chunks are stepped over. The checks on the format keep the values within
// what a datafile sample can hold.
constexpr int WAVE_FORMAT_PCM = 1;
// The datafile keeps the frequency in 16 bits.
constexpr int MAX_FREQUENCY = 65535;

// Reads n bytes with the lowest first, so 44 AC 00 00 gives 44100. It checks no bounds; callers
// make sure that the bytes exist.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t pos, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--) {
        v = (v << 8) | b[pos + i];
    }
    return v;
}

struct Format {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

Format parse_format(const std::vector<std::uint8_t>& b, std::size_t pos, std::uint32_t size,
                    const std::string& path) {
    // The size is tested first because the fields below reach up to byte 15 of the chunk.
    if (size < 16 || le(b, pos, 2) != WAVE_FORMAT_PCM) {
        fail(path + ": only plain PCM WAV is read");
    }
    Format f{static_cast<int>(le(b, pos + 2, 2)), static_cast<int>(le(b, pos + 4, 4)),
             static_cast<int>(le(b, pos + 14, 2))};
    if (f.channels < 1 || f.channels > 2 || (f.bits != 8 && f.bits != 16)) {
        fail(path + ": WAV must be mono or stereo, 8 or 16 bits");
    }
    // A rate of 2^31 or more turns negative in the cast and is caught by the lower bound.
    if (f.frequency <= 0 || f.frequency > MAX_FREQUENCY) {
        fail(path + ": sample rate " + std::to_string(f.frequency) + " does not fit a datafile");
    }
    return f;
}

// 8-bit WAV data is unsigned already; 16-bit is signed and becomes unsigned.
std::vector<std::uint8_t> unsigned_data(const std::vector<std::uint8_t>& b, std::size_t pos,
                                        std::uint32_t size, int bits) {
    std::vector<std::uint8_t> data(b.begin() + pos, b.begin() + pos + size);
    if (bits == 16) {
        // In little-endian order the high byte of each sample is the odd one. Flipping its top bit
        // adds 32768: -32768 becomes 0 and 0 becomes 32768.
        for (std::size_t i = 1; i < data.size(); i += 2) {
            data[i] ^= 0x80;
        }
    }
    return data;
}

}  // namespace

SampleData read_wav_file(const std::string& path) {
    const std::vector<std::uint8_t> b = read_bytes(path);
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        fail(path + ": not a WAV file");
    }
    Format format;
    for (std::size_t pos = 12; pos + 8 <= b.size();) {
        const std::string id(b.begin() + pos, b.begin() + pos + 4);
        const std::uint32_t size = le(b, pos + 4, 4);
        pos += 8;
        // Compared with the bytes left, so later reads inside the chunk stay within the file.
        if (size > b.size() - pos) {
            fail(path + ": WAV chunk '" + id + "' runs past the end of the file");
        }
        if (id == "fmt ") {
            format = parse_format(b, pos, size, path);
        } else if (id == "data") {
            // Zero bits is the initial state, meaning that no format chunk has been read.
            if (format.bits == 0) {
                fail(path + ": WAV data comes before its format");
            }
            const int frame = format.channels * format.bits / 8;
            if (size < static_cast<std::uint32_t>(frame)) {
                fail(path + ": WAV file holds no sound");
            }
            // An incomplete last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame,
            // give 2 frames and 8 bytes.
            return SampleData{format.bits, format.channels == 2, format.frequency,
                              static_cast<int>(size / frame),
                              unsigned_data(b, pos, size - size % frame, format.bits)};
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 6.
        pos += size + size % 2;
    }
    fail(path + ": WAV file has no data");
}

}  // namespace datbuild
