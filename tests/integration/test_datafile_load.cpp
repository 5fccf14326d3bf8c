// The checked load of vexilor.dat on the built file and on copies with one field changed: each
// change the loader could not survive is refused with the object and field named, the files
// it can read load, and files that are not files at all are refused at once.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/datafile_load.h"
#include "data/indexes.h"
#include "data/loader_check.h"
#include "tests/support/datafile_bytes.h"
#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;
using datafile_load::Cause;
using loader_check::Fault;

// Each test gets an empty folder and one path in it, `file`, where it writes the variant it is
// about to load. Later variants in the same test overwrite earlier ones, so a loop must write,
// load and unload before its next turn.
class DatafileLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::init_allegro();
        // At 8 bits the pictures stay one byte per pixel in memory, which the test that compares a
        // loaded line with the file's bytes needs.
        set_color_depth(8);
        // The process number keeps test programs that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("vexilor-load-" + std::to_string(getpid()));
        fs::create_directories(folder);
        file = (folder / "vexilor.dat").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Gives back only the refusal: data that did load is freed here, so loops over many files do
    // not pile up memory. A file that loads comes back with Cause::none.
    datafile_load::Refusal load_refusal(const std::string& path) {
        const datafile_load::Loaded l = datafile_load::load(path.c_str());
        if (l.data)
            unload_datafile(l.data);
        return l.refusal;
    }

    fs::path folder;
    std::string file;
};

// Where the fields of the built file's objects lie.
std::size_t data_of(const DatafileBytes& d, int object) {
    return d.objects.at(object).data_at;
}
// A tune's first track: where its length lies (its data follows).
std::size_t first_track(const DatafileBytes& d, int object) {
    // The two bytes skipped are the tune's divisions. After them each track is a 4-byte length
    // followed by that many bytes.
    std::size_t at = data_of(d, object) + 2;
    // An empty track is just a length of 0, so the next length lies 4 bytes on. The tune must hold
    // at least one track that is not empty, or the search runs out of the tune.
    while (d.u32(at) == 0)
        at += 4;
    return at;
}

// Data of an 8-bit picture as the file stores it: bits, width and height in two bytes each, high
// byte first, then one byte per pixel. For 800 by 600 the header is 0, 8, 3, 32, 2, 88 and the
// whole is 480006 bytes.
std::vector<unsigned char> bitmap_data(int w, int h) {
    std::vector<unsigned char> b = {0,
                                    8,
                                    static_cast<unsigned char>(w >> 8),
                                    static_cast<unsigned char>(w),
                                    static_cast<unsigned char>(h >> 8),
                                    static_cast<unsigned char>(h)};
    // resize keeps the six header bytes and fills only the added pixels with 1.
    b.resize(6 + static_cast<std::size_t>(w) * h, 1);
    return b;
}

// One change to a fresh copy of the built file, and the verdict it must bring.
struct Edit {
    const char* what;
    std::function<void(DatafileBytes&)> change;
    Fault fault;
    // -1 when the fault belongs to no object, as with a bad object count; obj::COUNT stands for
    // the one just past the last.
    int object;
    const char* field;  // nullptr: any
};

// Offsets count from the start of an object's data. Pictures hold bits at 0, width at 2, height at
// 4; samples hold bits at 0, frequency at 2, length at 4. Negative bits mark stereo: 0x10000 - 16
// is 65520, which reads as -16 in a signed 16-bit field, so the same length needs twice the bytes.
// A palette takes 4 bytes per colour, so 4 * 17 + 1 is the second byte of colour 17, where 63 is
// the highest value allowed.
const Edit edits[] = {
    {"a bitmap of 16 bits", [](DatafileBytes& d) { d.put_u16(data_of(d, obj::BOSS), 16); },
     Fault::damaged, obj::BOSS, "profundidad de color"},
    {"a bitmap of 0 bits", [](DatafileBytes& d) { d.put_u16(data_of(d, obj::BOSS), 0); },
     Fault::damaged, obj::BOSS, "profundidad de color"},
    {"a bitmap one pixel wider than its data",
     [](DatafileBytes& d) { d.put_u16(data_of(d, obj::SHOT) + 2, 17); }, Fault::damaged, obj::SHOT,
     "ancho por alto"},
    {"a bitmap 65535 high", [](DatafileBytes& d) { d.put_u16(data_of(d, obj::SHOT) + 4, 65535); },
     Fault::damaged, obj::SHOT, "ancho por alto"},
    {"a bitmap 0 wide", [](DatafileBytes& d) { d.put_u16(data_of(d, obj::SHOT) + 2, 0); },
     Fault::damaged, obj::SHOT, "ancho"},
    {"a sample of 12 bits", [](DatafileBytes& d) { d.put_u16(data_of(d, obj::SHOT_SOUND), 12); },
     Fault::damaged, obj::SHOT_SOUND, "bits por muestra"},
    {"a mono sample marked stereo",
     [](DatafileBytes& d) { d.put_u16(data_of(d, obj::SHOT_SOUND), 0x10000 - 16); }, Fault::damaged,
     obj::SHOT_SOUND, "longitud"},
    {"a sample at 0 Hz", [](DatafileBytes& d) { d.put_u16(data_of(d, obj::PAUSE_SOUND) + 2, 0); },
     Fault::damaged, obj::PAUSE_SOUND, "frecuencia"},
    {"a sample one longer than its data",
     [](DatafileBytes& d) {
         // The length counts samples, not bytes. Only the count grows, so the data falls one
         // sample short.
         const std::size_t at = data_of(d, obj::BLAST_SOUND) + 4;
         d.put_u32(at, d.u32(at) + 1);
     },
     Fault::damaged, obj::BLAST_SOUND, "longitud"},
    {"a sample of 4 G samples",
     [](DatafileBytes& d) { d.put_u32(data_of(d, obj::BLAST_SOUND) + 4, 0xFFFFFFFF); },
     Fault::damaged, obj::BLAST_SOUND, "longitud"},
    {"a sample of no samples",
     [](DatafileBytes& d) { d.put_u32(data_of(d, obj::BLAST_SOUND) + 4, 0); }, Fault::damaged,
     obj::BLAST_SOUND, "longitud"},
    {"a tune of 0 divisions", [](DatafileBytes& d) { d.put_u16(data_of(d, obj::STAGE_TUNE), 0); },
     Fault::damaged, obj::STAGE_TUNE, "divisiones"},
    {"a track one byte longer than its data",
     [](DatafileBytes& d) {
         // The length grows but the data does not, so the track reaches one byte past its own end.
         const std::size_t at = first_track(d, obj::HALT_TUNE);
         d.put_u32(at, d.u32(at) + 1);
     },
     Fault::damaged, obj::HALT_TUNE, "pista 0"},
    {"a track of 2 GB",
     [](DatafileBytes& d) { d.put_u32(first_track(d, obj::HALT_TUNE), 0x7FFFFFFF); },
     Fault::damaged, obj::HALT_TUNE, "pista 0"},
    {"a track of negative length",
     [](DatafileBytes& d) { d.put_u32(first_track(d, obj::HALT_TUNE), 0xFFFFFFFF); },
     Fault::damaged, obj::HALT_TUNE, "pista 0"},
    {"a track without its end-of-track event",
     [](DatafileBytes& d) {
         const std::size_t at = first_track(d, obj::ATTRACT_TUNE);
         // The track's last event is FF 2F 00: make it a text event instead.
         d.stream.at(at + 4 + d.u32(at) - 2) = 0x01;
     },
     Fault::damaged, obj::ATTRACT_TUNE, "pista 0"},
    {"a note past the top of the key range",
     [](DatafileBytes& d) {
         // The first track holds no notes; the second does.
         std::size_t at = first_track(d, obj::SECOND_TUNE);
         // Steps over the first track's length and data, to the length of the second.
         at += 4 + d.u32(at);
         // The bound on k + 1 keeps the key byte that gets changed inside this track.
         for (std::size_t k = at + 4; k + 1 < at + 4 + d.u32(at); ++k) {
             // The high half 9 means note on, and the low half is the channel, so 0x90 to 0x9F all
             // match.
             if ((d.stream[k] & 0xF0) == 0x90) {
                 // Keys run from 0 to 127, so 0x80 (128) is the first value out of range.
                 d.stream[k + 1] = 0x80;
                 return;
             }
         }
         // FAIL only leaves the lambda. The test then goes on to load the unchanged copy, so the
         // checks on this entry fail as well.
         FAIL() << "no note in the first track";
     },
     Fault::damaged, obj::SECOND_TUNE, "pista 1"},
    {"a palette value of 64",
     [](DatafileBytes& d) { d.stream.at(data_of(d, obj::PALETTE) + 4 * 17 + 1) = 64; },
     Fault::damaged, obj::PALETTE, "color"},
    {"a palette of 255 colours",
     [](DatafileBytes& d) {
         // 255 colours of 4 bytes make 1020 bytes, where a full palette has 1024. The bytes are
         // copied into their own vector before replace_data touches the stream they come from.
         const std::size_t at = data_of(d, obj::PALETTE);
         d.replace_data(obj::PALETTE, std::vector<unsigned char>(d.stream.begin() + at,
                                                                 d.stream.begin() + at + 1020));
     },
     Fault::damaged, obj::PALETTE, "numero de colores"},
    {"an object turned into a font",
     [](DatafileBytes& d) { d.put_u32(d.objects[obj::CAPSULE].type_at, DAT_FONT); }, Fault::damaged,
     obj::CAPSULE, "tipo"},
    {"an object turned into a nested datafile",
     [](DatafileBytes& d) { d.put_u32(d.objects[obj::CAPSULE].type_at, DAT_FILE); }, Fault::damaged,
     obj::CAPSULE, "tipo"},
    {"an object of the type that ends the object table",
     [](DatafileBytes& d) { d.put_u32(d.objects[obj::CAPSULE].type_at, 0xFFFFFFFF); },
     Fault::damaged, obj::CAPSULE, "tipo"},
    {"an object turned into an RLE sprite",
     [](DatafileBytes& d) { d.put_u32(d.objects[obj::MISSILE].type_at, DAT_RLE_SPRITE); },
     Fault::damaged, obj::MISSILE, "tipo"},
    {"a chunk one byte larger unpacked",
     [](DatafileBytes& d) {
         // The two sizes of a chunk lie side by side: packed first, unpacked 4 bytes on. The
         // picture's width and height stay the same, so they no longer account for the whole
         // chunk.
         const std::size_t at = d.objects[obj::MENU_LOGO].sizes_at + 4;
         d.put_u32(at, d.u32(at) + 1);
     },
     Fault::damaged, obj::MENU_LOGO, "ancho por alto"},
    {"a chunk of 2 GB in a file of the right size",
     [](DatafileBytes& d) { d.put_u32(d.objects[3].sizes_at + 4, 0x7FFFFFFF); }, Fault::damaged, 3,
     "tamano del bloque"},
    {"a chunk whose packed size is the most negative",
     [](DatafileBytes& d) { d.put_u32(d.objects[3].sizes_at + 4, 0x80000000); }, Fault::damaged, 3,
     "tamano del bloque"},
    {"one object more announced than there are",
     [](DatafileBytes& d) { d.put_u32(DatafileBytes::COUNT_AT, obj::COUNT + 1); }, Fault::cut,
     obj::COUNT, nullptr},
    {"a negative count of objects",
     [](DatafileBytes& d) { d.put_u32(DatafileBytes::COUNT_AT, 0xFFFFFFFF); }, Fault::damaged, -1,
     "numero de objetos"},
    {"two thousand million objects",
     [](DatafileBytes& d) { d.put_u32(DatafileBytes::COUNT_AT, 0x7FFFFFFF); }, Fault::damaged, -1,
     "numero de objetos"},
    {"a property of negative size",
     [](DatafileBytes& d) {
         // The name property of object 0 sits right after the count.
         d.put_u32(DatafileBytes::COUNT_AT + 12, 0xFFFFFFFF);
     },
     Fault::damaged, 0, "propiedad"},
    {"a packed chunk that unpacks one byte further",
     [](DatafileBytes& d) {
         d.pack_object(obj::TITLE_LOGO);
         const std::size_t at = d.objects[obj::TITLE_LOGO].sizes_at + 4;
         // A packed chunk stores its unpacked size negated, so taking 1 away makes it larger: 100
         // is stored as -100, and -101 asks for 101 bytes. The object must be packed first, or the
         // same subtraction would shrink a plain size.
         d.put_u32(at, d.u32(at) - 1);
     },
     Fault::damaged, obj::TITLE_LOGO, nullptr},
};

// Checks the bytes in memory and loads the file by its path, so a failure shows whether the check
// or the load turned the built file down.
TEST_F(DatafileLoad, TheBuiltFilePassesTheCheckAndLoads) {
    std::ifstream in(VEXILOR_DATAFILE, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    EXPECT_EQ(loader_check::check_bytes(bytes.data(), bytes.size()).fault, Fault::none);
    const datafile_load::Loaded l = datafile_load::load(VEXILOR_DATAFILE);
    // Stops the test here on a failed load, since the lines below use the data.
    ASSERT_NE(l.data, nullptr);
    EXPECT_EQ(catalogue::first_bad_object(l.data), -1);
    unload_datafile(l.data);
}

TEST_F(DatafileLoad, EachFieldTheLoaderWouldTrustIsRefusedWithItsObjectNamed) {
    for (const Edit& e : edits) {
        // Read anew for each entry, so that changes never add up and a verdict can only come from
        // this one.
        DatafileBytes d(VEXILOR_DATAFILE);
        e.change(d);
        d.write(file);
        const datafile_load::Refusal r = load_refusal(file);
        // The cause is `damaged` even for the entry whose fault is `cut`: the cause gives the
        // broad kind, the verdict the detail.
        EXPECT_EQ(r.cause, Cause::damaged) << e.what;
        EXPECT_EQ(r.verdict.fault, e.fault) << e.what;
        EXPECT_EQ(r.verdict.object, e.object) << e.what;
        if (e.field) {
            // Compares the text of the names, not their addresses.
            EXPECT_STREQ(r.verdict.field, e.field) << e.what;
        }
    }
}

// A player may start the game under a small stack limit (ulimit -s 64); the load runs here on
// a thread with a stack that small, and an overflow would end the whole test program.
TEST_F(DatafileLoad, TheBuiltFileLoadsOnA64KiBStack) {
    constexpr std::size_t SMALL_STACK_BYTES = 64 * 1024;
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, SMALL_STACK_BYTES), 0);
    // Lives on this thread's stack while the other thread writes to it, so it may be read, or go
    // out of scope, only after the join.
    datafile_load::Loaded loaded;
    pthread_t thread;
    // The lambda captures nothing, as a plain function pointer is required, so the result travels
    // through the void pointer. Only the load runs on the small stack; SetUp and the checks stay
    // on the main thread.
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* out) -> void* {
                      *static_cast<datafile_load::Loaded*>(out) =
                          datafile_load::load(VEXILOR_DATAFILE);
                      return nullptr;
                  },
                  &loaded),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_NE(loaded.data, nullptr);
    EXPECT_EQ(loaded.refusal.cause, Cause::none);
    if (loaded.data)
        unload_datafile(loaded.data);
}

// The unpacked copy, one with objects packed on their own, and one with a datafile tool's raw
// information object at the end are read as the original.
TEST_F(DatafileLoad, FilesTheLoaderReadsRightLoadAsTheOriginal) {
    DatafileBytes plain(VEXILOR_DATAFILE);
    DatafileBytes packed(VEXILOR_DATAFILE);
    // The picture compared below is one of the two packed objects, so its pixels also prove the
    // unpacking right.
    packed.pack_object(obj::ATTRACT_PICTURE);
    packed.pack_object(obj::STAGE_TUNE);
    DatafileBytes longer(VEXILOR_DATAFILE);
    // A type of four letters, the packed and unpacked sizes (equal, as the data is not packed),
    // then the 4 bytes of data.
    const unsigned char info[] = {'i', 'n', 'f', 'o', 0, 0, 0, 4, 0, 0, 0, 4, 'a', 'b', 'c', 'd'};
    longer.stream.insert(longer.stream.end(), std::begin(info), std::end(info));
    // The count must grow along with the stream. Raising it without adding an object is the entry
    // in `edits` that ends in Fault::cut.
    longer.put_u32(DatafileBytes::COUNT_AT, obj::COUNT + 1);
    for (const DatafileBytes* d : {&plain, &packed, &longer}) {
        d->write(file);
        const datafile_load::Loaded l = datafile_load::load(file.c_str());
        ASSERT_NE(l.data, nullptr) << datafile_load::refusal_line(file.c_str(), l.refusal);
        const BITMAP* b = static_cast<BITMAP*>(l.data[obj::ATTRACT_PICTURE].dat);
        // A fresh copy, because in `packed` the picture's bytes are no longer stored plain.
        DatafileBytes original(VEXILOR_DATAFILE);
        // The 6 bytes skipped are bits, width and height; the first line of pixels follows.
        const std::size_t at = original.objects[obj::ATTRACT_PICTURE].data_at + 6;
        EXPECT_EQ(std::vector<unsigned char>(b->line[0], b->line[0] + b->w),
                  std::vector<unsigned char>(original.stream.begin() + at,
                                             original.stream.begin() + at + b->w));
        unload_datafile(l.data);
    }
}

// Pictures the loader reads well but the game cannot compute with.
TEST_F(DatafileLoad, SizesTheGameCannotUseAreRefusedAfterLoading) {
    // `bad` is the object that must be named, or -1 when the file must load. The limits differ by
    // object: 800 by 600 is refused for HUD_PANEL, which passes at 599 high, but passes for BOSS.
    const struct {
        int object, w, h;
        int bad;
    } sizes[] = {
        {obj::HUD_PANEL, 800, 600, obj::HUD_PANEL},
        {obj::HUD_PANEL, 800, 599, -1},
        {obj::ATTRACT_PICTURE, 801, 300, obj::ATTRACT_PICTURE},
        {obj::BOSS, 100, 32767, obj::BOSS},
        {obj::BOSS, 800, 600, -1},
    };
    for (const auto& s : sizes) {
        DatafileBytes d(VEXILOR_DATAFILE);
        // The pixels match the width and height, so the check of the bytes has nothing to refuse
        // and the size itself is what gets judged.
        d.replace_data(s.object, bitmap_data(s.w, s.h));
        d.write(file);
        const datafile_load::Loaded l = datafile_load::load(file.c_str());
        if (l.data)
            unload_datafile(l.data);
        const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h);
        if (s.bad < 0) {
            // The data is already freed here; the pointer is only compared with null, never
            // followed.
            EXPECT_NE(l.data, nullptr) << what;
        } else {
            EXPECT_EQ(l.refusal.cause, Cause::wrong_catalogue) << what;
            EXPECT_EQ(l.refusal.bad_object, s.bad) << what;
        }
    }
}

TEST_F(DatafileLoad, ACutFileIsRefusedWhereverItEnds) {
    std::ifstream in(VEXILOR_DATAFILE, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Cuts inside and just after the first fields, then close to the end, where only the last
    // bytes are lost. The subtractions are unsigned and need a file of at least 100 bytes.
    std::vector<std::size_t> lengths = {
        0, 3, 4, 8, 12, 38, 1000, bytes.size() - 100, bytes.size() - 1};
    // Adds 39 cuts spread evenly over the file. k stops short of 40, which would be the whole file
    // and would load.
    for (std::size_t k = 1; k < 40; ++k)
        lengths.push_back(bytes.size() * k / 40);
    for (std::size_t n : lengths) {
        // The unnamed stream closes at the end of the statement, so the bytes are on file before
        // the load. Truncating matters because the lengths do not only grow.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), n);
        EXPECT_EQ(load_refusal(file).cause, Cause::damaged) << "cut at " << n << " bytes";
    }
}

// A byte flipped in a file of the right size (most fall in pictures and sounds, and load) never
// makes it too big: a refusal names the object and field it damaged, or what it no longer fits.
TEST_F(DatafileLoad, AFlippedByteIsRefusedForWhatItDamaged) {
    std::ifstream in(VEXILOR_DATAFILE, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    constexpr std::size_t FLIPS = 120;
    for (std::size_t k = 0; k < FLIPS; ++k) {
        // Spreads the flips evenly and leaves the first 4 bytes alone. With 12004 bytes they fall
        // on 4, 104, 204 and so on up to 11904, so `at` stays inside the file.
        const std::size_t at = 4 + (bytes.size() - 4) * k / FLIPS;
        std::string flipped = bytes;
        // Turns over all eight bits, so the byte is sure to change: 0x41 becomes 0xBE.
        flipped[at] = static_cast<char>(~flipped[at]);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(flipped.data(), flipped.size());
        const datafile_load::Refusal r = load_refusal(file);
        const std::string line = datafile_load::refusal_line(file.c_str(), r);
        // Adds the byte's place and the refusal to whichever check fails in this turn.
        SCOPED_TRACE("byte " + std::to_string(at) + ": " + line);
        // A flip that loads needs no check. Any cause other than these two fails the test, as the
        // file is there and readable.
        if (r.cause == Cause::damaged) {
            EXPECT_NE(r.verdict.fault, Fault::too_big);
        } else if (r.cause != Cause::none) {
            EXPECT_EQ(r.cause, Cause::wrong_catalogue);
        }
    }
}

TEST_F(DatafileLoad, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    // Opening a pipe to read waits until someone opens it to write, and nobody does here: a loader
    // that opened it that way would hang the test.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(load_refusal(file).cause, Cause::not_regular) << "a named pipe";
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(load_refusal(file).cause, Cause::not_regular) << "a folder";
    fs::remove(file);
    EXPECT_EQ(load_refusal(file).cause, Cause::missing) << "nothing";
    // The link exists but its target does not, and it is the target that counts.
    fs::create_symlink(folder / "gone.dat", file);
    EXPECT_EQ(load_refusal(file).cause, Cause::missing) << "a dangling link";
    // Removes the link itself, which frees the name for the next one.
    fs::remove(file);
    // Following this link never ends, so the system reports too many links rather than no such
    // file; hence `unreadable` and not `missing`.
    fs::create_symlink(file, file);
    EXPECT_EQ(load_refusal(file).cause, Cause::unreadable) << "a link to itself";
}

// The refusals are filled in by hand, so this needs neither the fixture nor a file on disk.
TEST(RefusalLine, NamesTheFileFromTheRootAndTheCause) {
    datafile_load::Refusal r;
    r.cause = Cause::damaged;
    r.verdict = {Fault::damaged, 63, "alto"};
    char here[4096];
    // A relative path is printed with the current folder in front, so the expected text has to be
    // built from it. The absolute paths below are printed as given.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(datafile_load::refusal_line("vexilor.dat", r),
              std::string("vexilor: ") + here +
                  "/vexilor.dat: esta estropeado: el objeto 63, campo alto");
    // Clears the earlier verdict, so that nothing of it can show up in the next line.
    r = {};
    r.cause = Cause::wrong_catalogue;
    r.bad_object = 81;
    EXPECT_EQ(datafile_load::refusal_line("/d/vexilor.dat", r),
              "vexilor: /d/vexilor.dat: no es el del juego: el objeto 81 falta o no es del tipo o "
              "tamano esperado");
    r = {};
    r.cause = Cause::damaged;
    // With -1 for the object and no field, the line speaks of the file's header instead.
    r.verdict = {Fault::cut, -1, nullptr};
    EXPECT_EQ(datafile_load::refusal_line("/d/vexilor.dat", r),
              "vexilor: /d/vexilor.dat: esta cortado: termina dentro de la cabecera del archivo");
}

}  // namespace
