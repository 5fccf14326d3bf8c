// A datafile as the bytes its loader reads, unpacked, with where each object's fields lie, so
// that tests can change one field or cut the file anywhere and write it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ObjectPlace {
    std::size_t type_at;    // the object's type word, after its properties
    std::size_t sizes_at;   // the chunk's stored and unpacked sizes
    std::size_t data_at;    // the chunk's data
    std::size_t data_size;  // as stored, packed or not
    std::int32_t type;
};

class DatafileBytes {
  public:
    // Unpacks the file at `path` with Allegro's own reader.
    explicit DatafileBytes(const std::string& path);

    // The unpacked stream: the datafile magic, the object count, then the objects.
    std::vector<unsigned char> stream;
    std::vector<ObjectPlace> objects;

    static constexpr std::size_t COUNT_AT = 4;

    void put_u16(std::size_t at, unsigned value);
    void put_u32(std::size_t at, std::uint32_t value);
    std::uint32_t u32(std::size_t at) const;
    // New data for one object, with its chunk sizes set to match.
    void replace_data(int object, const std::vector<unsigned char>& data);
    // Packs one object's chunk on its own, as a datafile tool may; its data no longer lies in
    // the stream as it is.
    void pack_object(int object);
    // Writes the stream behind the header of an unpacked file, as the loader accepts it.
    void write(const std::string& path) const;

  private:
    void index_objects();
};
