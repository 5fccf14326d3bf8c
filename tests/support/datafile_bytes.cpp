// A datafile as the bytes its loader reads, unpacked, with where each object's fields lie.
#include "tests/support/datafile_bytes.h"

#include <allegro.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/headless.h"

namespace {

// Each byte is widened to 32 bits before its shift, so a first byte of 0x80 or more cannot
// overflow a signed int. The bytes 00 00 01 02 read as 258.
std::uint32_t big_u32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

DatafileBytes::DatafileBytes(const std::string& path) {
    headless::init_allegro();
    // Allegro reads the file's own four-byte header while opening, so the stream starts at the
    // datafile magic.
    PACKFILE* f = pack_fopen(path.c_str(), F_READ_PACKED);
    if (!f)
        throw std::runtime_error(path + " does not open");
    unsigned char block[4096];
    long got = 0;
    while ((got = pack_fread(block, sizeof block, f)) > 0)
        stream.insert(stream.end(), block, block + got);
    pack_fclose(f);
    index_objects();
}

// A chunk packed on its own has its unpacked size negative; its stored size is what follows.
void DatafileBytes::index_objects() {
    objects.clear();
    const std::uint32_t count = u32(COUNT_AT);
    std::size_t at = COUNT_AT + 4;
    for (std::uint32_t k = 0; k < count; ++k) {
        // A property is a marker, a name and a length, 12 bytes in all, and then its text: one
        // with 5 bytes of text moves the position on by 17. In a stream cut short, u32 throws and
        // ends the walk.
        while (u32(at) == static_cast<std::uint32_t>(DAT_PROPERTY))
            at += 12 + u32(at + 8);
        ObjectPlace o{};
        o.type_at = at;
        o.type = static_cast<std::int32_t>(u32(at));
        o.sizes_at = at + 4;
        o.data_at = at + 12;
        o.data_size = u32(at + 4);
        objects.push_back(o);
        // The step uses the stored size, so packed chunks are crossed correctly too. An object at
        // 8 without properties has its sizes at 12 and data at 20; with 10 stored bytes the next
        // one starts at 30.
        at = o.data_at + o.data_size;
    }
}

void DatafileBytes::put_u16(std::size_t at, unsigned value) {
    stream.at(at) = static_cast<unsigned char>(value >> 8);
    stream.at(at + 1) = static_cast<unsigned char>(value);
}

void DatafileBytes::put_u32(std::size_t at, std::uint32_t value) {
    put_u16(at, value >> 16);
    put_u16(at + 2, value & 0xFFFF);
}

std::uint32_t DatafileBytes::u32(std::size_t at) const {
    if (at + 4 > stream.size())
        throw std::out_of_range("past the end of the datafile");
    return big_u32(&stream[at]);
}

void DatafileBytes::replace_data(int object, const std::vector<unsigned char>& data) {
    const ObjectPlace o = objects.at(object);
    stream.erase(stream.begin() + o.data_at, stream.begin() + o.data_at + o.data_size);
    stream.insert(stream.begin() + o.data_at, data.begin(), data.end());
    // The size fields lie before the data, so the erase and insert have not moved them. Two equal
    // positive sizes mark the chunk as unpacked.
    put_u32(o.sizes_at, static_cast<std::uint32_t>(data.size()));
    put_u32(o.sizes_at + 4, static_cast<std::uint32_t>(data.size()));
    // Every later object has shifted by the change in length, so the old places no longer hold.
    index_objects();
}

void DatafileBytes::pack_object(int object) {
    const ObjectPlace o = objects.at(object);
    const std::vector<unsigned char> data(stream.begin() + o.data_at,
                                          stream.begin() + o.data_at + o.data_size);
    // Allegro's packer writes its own header, which a chunk does not carry.
    const std::string scratch =
        (std::filesystem::temp_directory_path() / ("vexilor-pack-" + std::to_string(getpid())))
            .string();
    PACKFILE* f = pack_fopen(scratch.c_str(), F_WRITE_PACKED);
    pack_fwrite(data.data(), static_cast<long>(data.size()), f);
    // Closing flushes the packer's last output, so it must come before the scratch file is read
    // back.
    pack_fclose(f);
    std::ifstream in(scratch, std::ios::binary);
    std::vector<unsigned char> packed{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
    std::remove(scratch.c_str());
    packed.erase(packed.begin(), packed.begin() + 4);
    stream.erase(stream.begin() + o.data_at, stream.begin() + o.data_at + o.data_size);
    stream.insert(stream.begin() + o.data_at, packed.begin(), packed.end());
    put_u32(o.sizes_at, static_cast<std::uint32_t>(packed.size()));
    // Negated in 64 bits and then cut to 32: 300 unpacked bytes are stored as 0xFFFFFED4, which a
    // loader reads as -300.
    put_u32(o.sizes_at + 4, static_cast<std::uint32_t>(-static_cast<std::int64_t>(data.size())));
    index_objects();
}

void DatafileBytes::write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The stream holds no file header, so one goes in front; a place in the written file is four
    // more than its offset in the stream.
    const unsigned char header[4] = {'s', 'l', 'h', '.'};
    out.write(reinterpret_cast<const char*>(header), 4);
    out.write(reinterpret_cast<const char*>(stream.data()), static_cast<long>(stream.size()));
}
