// Reads a datafile's bytes the way Allegro 4.4's loader will, and refuses anything it cannot
// load safely: the loader trusts every count and size it reads, so a single wrong field makes
// it read past its buffers, allocate gigabytes, or leave the next object misaligned.
#include "data/loader_check.h"

#include <allegro.h>
#include <allegro/lzss.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace loader_check {

namespace {

using Bytes = std::vector<unsigned char>;

// The loader's chunks are read through Allegro's own LZSS decoder, so the check uses the same
// decoder, fed from memory through a packfile of its own.
struct MemoryInput {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};

MemoryInput* input_of(void* userdata) {
    return static_cast<MemoryInput*>(userdata);
}
int memory_close(void*) {
    return 0;
}
int memory_getc(void* userdata) {
    MemoryInput* in = input_of(userdata);
    return in->pos < in->size ? in->data[in->pos++] : EOF;
}
int memory_ungetc(int c, void* userdata) {
    MemoryInput* in = input_of(userdata);
    if (in->pos == 0)
        return EOF;
    in->pos--;
    return c;
}
long memory_fread(void* p, long n, void* userdata) {
    MemoryInput* in = input_of(userdata);
    const std::size_t k = std::min(static_cast<std::size_t>(n), in->size - in->pos);
    std::memcpy(p, in->data + in->pos, k);
    in->pos += k;
    return static_cast<long>(k);
}
int memory_putc(int, void*) {
    return EOF;
}
long memory_fwrite(const void*, long, void*) {
    return 0;
}
int memory_fseek(void* userdata, int offset) {
    MemoryInput* in = input_of(userdata);
    if (offset < 0 || static_cast<std::size_t>(offset) > in->size - in->pos)
        return -1;
    in->pos += offset;
    return 0;
}
int memory_feof(void* userdata) {
    return input_of(userdata)->pos >= input_of(userdata)->size;
}
int memory_ferror(void*) {
    return 0;
}

const PACKFILE_VTABLE memory_vtable = {memory_close, memory_getc, memory_ungetc,
                                       memory_fread, memory_putc, memory_fwrite,
                                       memory_fseek, memory_feof, memory_ferror};

// Up to `limit` bytes unpacked from `in`, which is left just past what the decoder took.
Bytes unpack(MemoryInput* in, std::size_t limit) {
    Bytes out;
    PACKFILE* f = pack_fopen_vtable(&memory_vtable, in);
    LZSS_UNPACK_DATA* state = create_lzss_unpack_data();
    if (f && state) {
        unsigned char block[4096];
        while (out.size() < limit) {
            const int want = static_cast<int>(std::min(sizeof block, limit - out.size()));
            const int got = lzss_read(f, state, want, block);
            if (got <= 0)
                break;
            out.insert(out.end(), block, block + got);
        }
    }
    if (state)
        free_lzss_unpack_data(state);
    if (f)
        pack_fclose(f);
    return out;
}

// Big-endian numbers, as the loader's pack_mgetw and pack_mgetl read them; the loader keeps
// them in ints, so a top bit set makes them negative.
std::uint32_t big_u32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::int32_t big_s32(const unsigned char* p) {
    return static_cast<std::int32_t>(big_u32(p));
}
unsigned big_u16(const unsigned char* p) {
    return unsigned{p[0]} << 8 | p[1];
}
int big_s16(const unsigned char* p) {
    return static_cast<std::int16_t>(big_u16(p));
}

// A walk through bytes that never reads past their end.
class Cursor {
  public:
    Cursor(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    bool has(std::size_t n) const { return size_ - pos_ >= n; }
    bool at_end() const { return pos_ == size_; }
    std::size_t pos() const { return pos_; }
    const unsigned char* here() const { return data_ + pos_; }
    std::size_t left() const { return size_ - pos_; }
    void skip(std::size_t n) { pos_ += n; }
    unsigned char byte() { return data_[pos_++]; }
    std::int32_t s32() {
        const std::int32_t v = big_s32(here());
        pos_ += 4;
        return v;
    }

  private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Each check below returns what is wrong with an object's data, or nullptr.

constexpr std::size_t BITMAP_HEADER = 6;

const char* bitmap_fault(const Bytes& b) {
    if (b.size() < BITMAP_HEADER)
        return "cabecera";
    // Only 8-bit pictures: the other depths go through colour conversions the game never uses.
    if (big_s16(&b[0]) != 8)
        return "profundidad de color";
    const std::size_t w = big_u16(&b[2]);
    const std::size_t h = big_u16(&b[4]);
    if (w == 0)
        return "ancho";
    if (h == 0)
        return "alto";
    return b.size() == BITMAP_HEADER + w * h ? nullptr : "ancho por alto";
}

constexpr std::size_t SAMPLE_HEADER = 8;

const char* sample_fault(const Bytes& b) {
    if (b.size() < SAMPLE_HEADER)
        return "cabecera";
    // Negative bits mark a stereo sample.
    const int bits = big_s16(&b[0]);
    const std::size_t channels = bits < 0 ? 2 : 1;
    const int magnitude = bits < 0 ? -bits : bits;
    if (magnitude != 8 && magnitude != 16)
        return "bits por muestra";
    // A frequency of 0 never moves the mixer through the sample: its voice is never freed.
    if (big_u16(&b[2]) == 0)
        return "frecuencia";
    const std::size_t length = big_u32(&b[4]);
    if (length == 0)
        return "longitud";
    const std::size_t data = length * channels * static_cast<std::size_t>(magnitude / 8);
    return b.size() == SAMPLE_HEADER + data ? nullptr : "longitud";
}

// A palette is kept as the loader reads it, raw: 256 colours of red, green, blue and a pad
// byte, each colour at most 63, the top of the library's colour tables.
const char* palette_fault(const Bytes& b) {
    if (b.size() != sizeof(PALETTE))
        return "numero de colores";
    for (std::size_t i = 0; i < b.size(); i += sizeof(RGB)) {
        if (b[i] > 63 || b[i + 1] > 63 || b[i + 2] > 63)
            return "color";
    }
    return nullptr;
}

// MIDI tracks are played, and their patches listed, by reading events until an end-of-track
// event, with no idea of the track's length; so every event must lie inside the track, and
// the track must close with that event and nothing after it.
constexpr int MAX_VARIABLE_BYTES = 4;

bool read_variable(Cursor* c, std::uint32_t* value) {
    *value = 0;
    for (int k = 0; k < MAX_VARIABLE_BYTES; ++k) {
        if (!c->has(1))
            return false;
        const unsigned char b = c->byte();
        *value = *value << 7 | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

bool data_bytes(Cursor* c, std::size_t n) {
    if (!c->has(n))
        return false;
    for (std::size_t k = 0; k < n; ++k) {
        if (c->byte() & 0x80)
            return false;
    }
    return true;
}

constexpr unsigned char META = 0xFF;
constexpr unsigned char END_OF_TRACK = 0x2F;
constexpr unsigned char TEMPO = 0x51;

// One system event after its status byte; false when it runs out of the track. Sets `ended`
// at the end-of-track event.
bool system_event(Cursor* c, unsigned char status, bool* ended) {
    std::uint32_t length = 0;
    switch (status) {
        case 0xF0:
        case 0xF7:
            if (!read_variable(c, &length) || !c->has(length))
                return false;
            c->skip(length);
            return true;
        case 0xF2:
            return data_bytes(c, 2);
        case 0xF3:
            return data_bytes(c, 1);
        case META: {
            if (!c->has(1))
                return false;
            const unsigned char type = c->byte();
            if (!read_variable(c, &length) || !c->has(length))
                return false;
            if (type == TEMPO && length < 3)
                return false;
            c->skip(length);
            *ended = type == END_OF_TRACK;
            return !*ended || (length == 0 && c->at_end());
        }
        default:
            return true;
    }
}

// The track's length in MIDI ticks, or -1 when it cannot be played safely.
long long track_ticks(const unsigned char* data, std::size_t size) {
    Cursor c(data, size);
    unsigned char running = 0;
    long long ticks = 0;
    bool ended = false;
    while (!ended) {
        std::uint32_t delta = 0;
        if (!read_variable(&c, &delta) || !c.has(1))
            return -1;
        ticks += delta;
        unsigned char status = c.here()[0];
        if (status & 0x80) {
            c.skip(1);
            if (status != 0xF0 && status != 0xF7 && status != META)
                running = status;
        } else if (running == 0) {
            return -1;
        } else {
            status = running;
        }
        const int kind = status >> 4;
        bool fits = true;
        if (kind == 0xC || kind == 0xD)
            fits = data_bytes(&c, 1);
        else if (kind == 0xF)
            fits = system_event(&c, status, &ended);
        else
            fits = data_bytes(&c, 2);
        if (!fits)
            return -1;
    }
    return ticks;
}

// Names the field for a fault in a track; the texts stay valid for the whole run.
const char* track_field(int track) {
    static char names[MIDI_TRACKS][16];
    std::snprintf(names[track], sizeof names[track], "pista %d", track);
    return names[track];
}

// The divisions, then each of the 32 tracks as its length and its data.
const char* midi_fault(const Bytes& b) {
    Cursor c(b.data(), b.size());
    if (!c.has(2))
        return "cabecera";
    // The player divides by it.
    if (big_u16(c.here()) == 0)
        return "divisiones";
    c.skip(2);
    long long longest = 0;
    for (int t = 0; t < MIDI_TRACKS; ++t) {
        if (!c.has(4))
            return track_field(t);
        const std::int32_t length = c.s32();
        if (length < 0 || !c.has(static_cast<std::size_t>(length)))
            return track_field(t);
        if (length == 0)
            continue;
        const long long ticks = track_ticks(c.here(), static_cast<std::size_t>(length));
        if (ticks < 0)
            return track_field(t);
        longest = std::max(longest, ticks);
        c.skip(static_cast<std::size_t>(length));
    }
    if (!c.at_end())
        return "longitud de las pistas";
    // Looped, a tune that lasts no time at all is restarted for ever inside the timer.
    return longest > 0 ? nullptr : "duracion";
}

const char* object_fault(int type, const Bytes& data) {
    switch (type) {
        case DAT_BITMAP:
            return bitmap_fault(data);
        case DAT_SAMPLE:
            return sample_fault(data);
        case DAT_PALETTE:
            return palette_fault(data);
        case DAT_MIDI:
            return midi_fault(data);
        case DAT_END:
            // The loader's table of types marks its free slots with this type and no loader:
            // it would call a null function.
            return "tipo";
        case DAT_FILE:
        case DAT_FONT:
        case DAT_RLE_SPRITE:
        case DAT_C_SPRITE:
        case DAT_XC_SPRITE:
            // Nested datafiles, fonts and sprites of other kinds have loaders of their own, as
            // trusting as these, which the game has no use for.
            return "tipo";
        default:
            // Any other type is kept as the raw bytes of its chunk, as a datafile tool's own
            // information object is.
            return nullptr;
    }
}

Verdict fault_at(Fault fault, int object, const char* field) {
    return Verdict{fault, object, field};
}

// A property: a name, then a size and that many bytes; the loader writes a terminator at the
// end of a buffer of that size, so a negative one writes before it.
Verdict skip_property(Cursor* c, int object) {
    if (!c->has(8))
        return fault_at(Fault::cut, object, nullptr);
    c->skip(4);
    const std::int32_t size = c->s32();
    if (size < 0)
        return fault_at(Fault::damaged, object, "propiedad");
    if (!c->has(static_cast<std::size_t>(size)))
        return fault_at(Fault::cut, object, nullptr);
    c->skip(static_cast<std::size_t>(size));
    return {};
}

// An object's data: the stored size the loader ignores, then the unpacked size, negative for
// a chunk packed on its own; the loader reads exactly that many bytes, unpacking as it goes.
Verdict read_chunk(Cursor* c, int object, Bytes* data) {
    if (!c->has(8))
        return fault_at(Fault::cut, object, nullptr);
    c->skip(4);
    const std::int32_t size = c->s32();
    if (size == INT32_MIN)
        return fault_at(Fault::damaged, object, "tamano del bloque");
    const std::size_t wanted = static_cast<std::size_t>(size < 0 ? -size : size);
    // The file as a whole is in bounds by now: a chunk asking for more is a damaged field.
    if (wanted > MAX_UNPACKED_BYTES)
        return fault_at(Fault::damaged, object, "tamano del bloque");
    if (size >= 0) {
        if (!c->has(wanted))
            return fault_at(Fault::cut, object, nullptr);
        data->assign(c->here(), c->here() + wanted);
        c->skip(wanted);
        return {};
    }
    MemoryInput in{c->here(), c->left(), 0};
    *data = unpack(&in, wanted);
    c->skip(in.pos);
    if (data->size() < wanted)
        return fault_at(Fault::cut, object, nullptr);
    return {};
}

Verdict check_object(Cursor* c, int object) {
    std::int32_t type = 0;
    for (;;) {
        if (!c->has(4))
            return fault_at(Fault::cut, object, nullptr);
        type = c->s32();
        if (type != DAT_PROPERTY)
            break;
        const Verdict property = skip_property(c, object);
        if (property.fault != Fault::none)
            return property;
    }
    Bytes data;
    const Verdict chunk = read_chunk(c, object, &data);
    if (chunk.fault != Fault::none)
        return chunk;
    const char* field = object_fault(type, data);
    return field ? fault_at(Fault::damaged, object, field) : Verdict{};
}

Verdict check_objects(const Bytes& stream) {
    Cursor c(stream.data(), stream.size());
    if (!c.has(8) || c.s32() != DAT_MAGIC)
        return fault_at(Fault::not_a_datafile, -1, nullptr);
    const std::int32_t count = c.s32();
    if (count < 0 || count > MAX_OBJECTS)
        return fault_at(Fault::damaged, -1, "numero de objetos");
    for (int k = 0; k < count; ++k) {
        const Verdict v = check_object(&c, k);
        if (v.fault != Fault::none)
            return v;
    }
    return {};
}

}  // namespace

Verdict check_bytes(const unsigned char* bytes, std::size_t size) {
    if (size > MAX_FILE_BYTES)
        return fault_at(Fault::too_big, -1, nullptr);
    if (size < 4)
        return fault_at(size == 0 ? Fault::not_a_datafile : Fault::cut, -1, nullptr);
    const std::uint32_t magic = big_u32(bytes);
    if (magic == static_cast<std::uint32_t>(F_NOPACK_MAGIC))
        return check_objects(Bytes(bytes + 4, bytes + size));
    if (magic != static_cast<std::uint32_t>(F_PACK_MAGIC))
        return fault_at(Fault::not_a_datafile, -1, nullptr);
    MemoryInput in{bytes + 4, size - 4, 0};
    const Bytes stream = unpack(&in, MAX_UNPACKED_BYTES);
    if (stream.size() == MAX_UNPACKED_BYTES && in.pos < in.size)
        return fault_at(Fault::too_big, -1, nullptr);
    return check_objects(stream);
}

}  // namespace loader_check
