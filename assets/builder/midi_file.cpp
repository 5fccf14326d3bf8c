// Standard MIDI files cut into the tracks of Allegro's MIDI object.
#include "midi_file.h"

#include "source_files.h"

namespace datbuild {

namespace {

// Reads the big-endian fields of a MIDI file, failing on a short file.
struct Reader {
    // Both are references, so the bytes and the path must outlive the reader.
    const std::vector<std::uint8_t>& bytes;
    const std::string& file;
    std::size_t pos = 0;

    void need(std::size_t n) const {
        // Subtracting cannot wrap because pos never passes the end, while pos + n could overflow
        // for a huge n.
        if (bytes.size() - pos < n) {
            fail(file + ": MIDI file ends too early");
        }
    }
    // Takes n bytes, at most 4 to fit the result, most significant first: 01 E0 gives 480.
    std::uint32_t be(int n) {
        need(n);
        std::uint32_t v = 0;
        for (int i = 0; i < n; i++) {
            v = (v << 8) | bytes[pos++];
        }
        return v;
    }
    std::string tag() {
        need(4);
        pos += 4;
        return std::string(bytes.begin() + pos - 4, bytes.begin() + pos);
    }
};

}  // namespace

MidiData read_midi_file(const std::string& path) {
    const std::vector<std::uint8_t> bytes = read_bytes(path);
    Reader r{bytes, path};
    // The tag is tested first, so the length is read only from a file that starts like MIDI.
    if (r.tag() != "MThd" || r.be(4) != 6) {
        fail(path + ": not a standard MIDI file");
    }
    const std::uint32_t format = r.be(2);
    const std::uint32_t ntracks = r.be(2);
    const std::uint32_t division = r.be(2);
    if (format > 1 || ntracks == 0 || ntracks > MIDI_TRACKS) {
        fail(path + ": MIDI format 0 or 1 with 1 to 32 tracks is needed");
    }
    // A set top bit means timing in SMPTE frames, which the divisions field is not used for; 480
    // passes, 0xE728 does not.
    if (division == 0 || division >= 0x8000) {
        fail(path + ": MIDI timing must be in ticks per quarter note");
    }
    MidiData m;
    m.divisions = static_cast<int>(division);
    for (std::uint32_t t = 0; t < ntracks; t++) {
        if (r.tag() != "MTrk") {
            fail(path + ": track " + std::to_string(t) + " is not an MTrk chunk");
        }
        const std::uint32_t len = r.be(4);
        // The length comes from the file, so it is checked before the iterators are formed.
        r.need(len);
        // Only the event bytes are kept; the writer stores each track's length itself.
        m.tracks.emplace_back(bytes.begin() + r.pos, bytes.begin() + r.pos + len);
        r.pos += len;
    }
    if (r.pos != bytes.size()) {
        fail(path + ": unexpected data after the last track");
    }
    return m;
}

}  // namespace datbuild
