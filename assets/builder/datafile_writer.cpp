// Writes an Allegro datafile with the packfile API, the same bytes for the same objects.
#include "datafile_writer.h"

#include <filesystem>

#include "source_files.h"

namespace datbuild {

namespace {

// Writes a whole datafile in one pass: the magic number and object count, then for each object a
// name property, its type and a chunk holding its body. The chunk calls swap the file handle, so
// it is passed by reference down to the object level and plainly below that. A body is laid out by
// type, and its fields must keep this order because a loader reads them back by position. An
// object of another type stops the build, and a failed write removes the file.
void write_name(PACKFILE* f, const std::string& name) {
    pack_mputl(DAT_PROPERTY, f);
    pack_mputl(DAT_NAME, f);
    pack_mputl(static_cast<long>(name.size()), f);
    pack_fwrite(name.data(), static_cast<long>(name.size()), f);
}

void write_bitmap(PACKFILE* f, BITMAP* bmp) {
    pack_mputw(8, f);
    pack_mputw(bmp->w, f);
    pack_mputw(bmp->h, f);
    for (int y = 0; y < bmp->h; y++) {
        pack_fwrite(bmp->line[y], bmp->w, f);
    }
}

void write_midi(PACKFILE* f, const MidiData& m) {
    pack_mputw(m.divisions, f);
    for (int t = 0; t < MIDI_TRACKS; t++) {
        // Every track slot gets a length, and slots past the last track get 0: with 2 tracks,
        // slots 2 to 31 are written as empty.
        const long len = t < static_cast<int>(m.tracks.size()) ? m.tracks[t].size() : 0;
        pack_mputl(len, f);
        if (len > 0) {
            pack_fwrite(m.tracks[t].data(), len, f);
        }
    }
}

// Every pad byte is written as 0 so that the file depends on the colours alone.
void write_palette(PACKFILE* f, const std::array<RGB, PAL_SIZE>& pal) {
    for (const RGB& c : pal) {
        pack_putc(c.r, f);
        pack_putc(c.g, f);
        pack_putc(c.b, f);
        pack_putc(0, f);
    }
}

void write_sample(PACKFILE* f, const SampleData& s) {
    // Stereo is marked by a negative bit count, so 16-bit stereo is written as -16.
    pack_mputw(s.stereo ? -s.bits : s.bits, f);
    pack_mputw(s.frequency, f);
    pack_mputl(s.length, f);
    pack_fwrite(s.data.data(), static_cast<long>(s.data.size()), f);
}

void write_body(PACKFILE* f, const DatObject& o) {
    switch (o.type) {
        case DAT_BITMAP:
            write_bitmap(f, o.bitmap.get());
            break;
        case DAT_MIDI:
            write_midi(f, o.midi);
            break;
        case DAT_PALETTE:
            write_palette(f, o.palette);
            break;
        case DAT_SAMPLE:
            write_sample(f, o.sample);
            break;
        default:
            fail("object " + o.name + " has a type the builder cannot write");
    }
}

void write_object(PACKFILE*& f, const DatObject& o) {
    write_name(f, o.name);
    pack_mputl(o.type, f);
    // Opening a chunk returns a new handle and closing it returns the parent, so f is reassigned
    // both times.
    f = pack_fopen_chunk(f, 0);
    if (f == nullptr) {
        fail("cannot open a chunk for object " + o.name);
    }
    write_body(f, o);
    f = pack_fclose_chunk(f);
}

}  // namespace

void write_datafile(const std::string& path, const std::vector<DatObject>& objects) {
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    if (f == nullptr) {
        fail(path + ": cannot create");
    }
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(static_cast<long>(objects.size()), f);
    for (const DatObject& o : objects) {
        write_object(f, o);
    }
    const bool written = f != nullptr && pack_ferror(f) == 0;
    // Closing flushes the last buffered bytes, so its result counts as well; the error flag is
    // read first because the handle is gone afterwards.
    const bool closed = f != nullptr && pack_fclose(f) == 0;
    if (!written || !closed) {
        std::filesystem::remove(path);
        fail(path + ": write failed");
    }
}

}  // namespace datbuild
