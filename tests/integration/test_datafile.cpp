// The built vexilor.dat loaded as the game loads it and checked against the whole catalogue,
// built again elsewhere to show that its bytes depend on the sources alone, and the builder's
// mapping of sprite colours onto palette indexes.
#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "tests/support/headless.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Holds one loaded copy of the datafile for the whole suite. The static set-up loads it before the
// first test and the static tear-down unloads it after the last, so a test that wrote to the data
// would change what later tests see.
class BuiltDatafile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Allegro has to be initialised before its loader is called.
        headless::init_allegro();
        data = load_datafile(VEXILOR_DATAFILE);
    }
    static void TearDownTestSuite() {
        // The tear-down still runs when loading failed, and then there is nothing to unload.
        if (data != nullptr) {
            unload_datafile(data);
        }
    }
    // A fatal failure here makes GoogleTest skip the test body, so the tests can index `data`
    // without checking it for null themselves.
    void SetUp() override { ASSERT_NE(data, nullptr) << VEXILOR_DATAFILE << " does not load"; }

    static BITMAP* bitmap(int index) { return bitmap_object(data, index); }

    static DATAFILE* data;
};

DATAFILE* BuiltDatafile::data = nullptr;

// The source the manifest names for `index`.
std::string manifest_source(int index) {
    // Scans the manifest afresh on each call, and the first line with a matching index wins. With
    // no match the result is an empty string, from which generated_file builds a path with no
    // stem, such as ".../music/.mid".
    std::ifstream in(VEXILOR_MANIFEST);
    std::string line;
    while (std::getline(in, line)) {
        // Drops a trailing comment. Without a '#', find gives npos and substr keeps the whole
        // line. Blank and comment-only lines then fail the extraction below and are passed over.
        std::istringstream words(line.substr(0, line.find('#')));
        int i = -1;
        std::string type, source;
        if (words >> i >> type >> source && i == index) {
            return source;
        }
    }
    return "";
}

// The generated file an audio object was made from, by the stem of its manifest source.
std::string generated_file(int index, const char* folder, const char* extension) {
    // Only the stem of the source survives: "a/b.txt" with folder "music" and extension ".mid"
    // becomes "music/b.mid" under the generated folder.
    return std::string(VEXILOR_GENERATED_DIR) + "/" + folder + "/" +
           fs::path(manifest_source(index)).stem().string() + extension;
}

// A file that can't be opened gives an empty vector, the same as an empty file, so callers that
// compare contents must rule that out themselves.
std::vector<char> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program in `dir` with its error output in dir/stderr.txt; returns its exit status.
int run_in(const fs::path& dir, const std::vector<std::string>& args) {
    // The child changes folder before it starts the program, so relative paths in `args` resolve
    // against `dir`, not the caller's folder. args[0] is used as a path, with no search of PATH.
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) {
            // execv takes pointers to non-const char and a null at the end of the list. The
            // pointers borrow from `args`, which outlives the call.
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        // chdir comes first because "stderr.txt" is relative. Mode "w" empties the file, so it
        // holds the errors of the latest run only.
        if (chdir(dir.c_str()) == 0 && freopen("stderr.txt", "w", stderr) != nullptr) {
            execv(argv[0], argv.data());
        }
        // Reached only if a step above failed. _exit skips the exit handlers and stdio buffers
        // inherited from the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal gives -1, which matches neither the 0 nor the 1 that the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path make_temp_folder() {
    // mkdtemp overwrites the XXXXXX in place, so after it succeeds `pattern` holds the real folder
    // name. On failure the path is empty, which callers assert against.
    std::string pattern = (fs::temp_directory_path() / "vexilor-datafile-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
}

TEST_F(BuiltDatafile, FitsTheCatalogue) {
    EXPECT_EQ(catalogue::first_bad_object(data), -1);
    int count = 0;
    // The object array carries no length here; an entry of type DAT_END marks its end.
    while (data[count].type != DAT_END) {
        count++;
    }
    // Fatal on purpose of bounds: with fewer objects than the catalogue, the loop below would read
    // past the end marker.
    ASSERT_EQ(count, obj::COUNT);
    for (int i = 0; i < obj::COUNT; i++) {
        EXPECT_EQ(data[i].type, catalogue::object_type(i)) << "object " << i;
    }
}

TEST_F(BuiltDatafile, BitmapsAreEightBitWithThePlannedSizes) {
    // Relies on every index from GROUND_TILE to TERRAIN_B being a bitmap, so an object of another
    // kind must not be numbered inside this range.
    for (int i = obj::GROUND_TILE; i <= obj::TERRAIN_B; i++) {
        EXPECT_EQ(bitmap_color_depth(bitmap(i)), 8) << "object " << i;
    }
    const struct {
        int index, w, h;
    } planned[] = {
        {obj::GROUND_TILE, 32, 24},   {obj::SHIP_LEVEL, 32, 16},   {obj::SHIP_DOWN, 32, 16},
        {obj::SHIP_UP, 32, 16},       {obj::HUD_PANEL, 800, 48},   {obj::BAR_TAKEN, 800, 22},
        {obj::BAR_AT_LIMIT, 800, 22}, {obj::BAR_BUYABLE, 800, 22}, {obj::TERRAIN_A, 32, 24},
        {obj::TERRAIN_B, 32, 24},
    };
    for (const auto& p : planned) {
        EXPECT_EQ(bitmap(p.index)->w, p.w) << "object " << p.index;
        EXPECT_EQ(bitmap(p.index)->h, p.h) << "object " << p.index;
    }
    // The menu logo is drawn at y 60 and must end above the credit line at y 200.
    EXPECT_LE(60 + bitmap(obj::MENU_LOGO)->h, 200);
    EXPECT_LE(bitmap(obj::MENU_LOGO)->w, 800);
}

// The sprites that fly or stand free on the screen, as opposed to tiles, bars and pictures
// that cover their whole rectangle.
bool is_free_sprite(int index) {
    // The ranges depend on the order of the obj constants. A new bitmap numbered up to TERRAIN_B
    // counts as a free sprite unless it falls in one of the lists here, and anything after
    // TERRAIN_B never does.
    const bool tile = index == obj::GROUND_TILE || index == obj::TERRAIN_A ||
                      index == obj::TERRAIN_B ||
                      (index >= obj::COLUMN_TOP && index <= obj::COLUMN_HANGING);
    const bool picture = index == obj::ATTRACT_PICTURE ||
                         (index >= obj::TITLE_LOGO && index <= obj::MENU_LOGO) ||
                         (index >= obj::HUD_PANEL && index <= obj::BAR_BUYABLE);
    return index <= obj::TERRAIN_B && !tile && !picture;
}

// Reads one byte per pixel, so `b` must be an 8-bit bitmap. Each comparison adds 1 or 0.
int count_pixels(BITMAP* b, int colour) {
    int n = 0;
    for (int y = 0; y < b->h; y++) {
        for (int x = 0; x < b->w; x++) {
            n += b->line[y][x] == colour;
        }
    }
    return n;
}

TEST_F(BuiltDatafile, SpritesLeaveTheirBackgroundAtPaletteIndexZero) {
    for (int i = 0; i < obj::COUNT; i++) {
        if (!is_free_sprite(i)) {
            continue;
        }
        BITMAP* b = bitmap(i);
        // Index 0 is what Allegro skips when it draws an 8-bit sprite, so a sprite made only of
        // zeros would be invisible.
        EXPECT_LT(count_pixels(b, 0), b->w * b->h) << "sprite " << i << " is all transparent";
        // Sprites under 8 pixels on either side may fill their rectangle right to the corners, so
        // they get only the check above. For larger ones a single transparent corner is enough.
        if (b->w >= 8 && b->h >= 8) {
            const int corners[] = {b->line[0][0], b->line[0][b->w - 1], b->line[b->h - 1][0],
                                   b->line[b->h - 1][b->w - 1]};
            EXPECT_NE(std::find(std::begin(corners), std::end(corners), 0), std::end(corners))
                << "sprite " << i << " has no transparent corner";
        }
    }
}

TEST_F(BuiltDatafile, TunesAreTheirMidiFiles) {
    for (int i = obj::HALT_TUNE; i <= obj::STAGE_TUNE; i++) {
        const std::string path = generated_file(i, "music", ".mid");
        // The same library parses the generated file, so the two are compared as loaded tracks and
        // not as raw file bytes.
        MIDI* expected = load_midi(path.c_str());
        ASSERT_NE(expected, nullptr) << path;
        const MIDI* m = static_cast<const MIDI*>(data[i].dat);
        EXPECT_EQ(m->divisions, expected->divisions) << "tune " << i;
        int notes_bytes = 0;
        for (int t = 0; t < MIDI_TRACKS; t++) {
            // Stops the test on unequal lengths, because memcmp below reads that many bytes from
            // both tracks.
            ASSERT_EQ(m->track[t].len, expected->track[t].len) << "tune " << i << " track " << t;
            // An unused track has no data to point at, and memcmp must not be given a null pointer
            // even for zero bytes.
            if (m->track[t].len > 0) {
                EXPECT_EQ(std::memcmp(m->track[t].data, expected->track[t].data, m->track[t].len),
                          0)
                    << "tune " << i << " track " << t;
            }
            notes_bytes += m->track[t].len;
        }
        // Two tunes with no events at all would pass every comparison above, so at least one track
        // must hold data.
        EXPECT_GT(notes_bytes, 0) << "tune " << i;
        destroy_midi(expected);
    }
}

int sample_bytes(const SAMPLE* s) {
    // `len` counts sample positions, not bytes: 1000 positions of 16-bit stereo are 1000 * 2 * 16
    // / 8 = 4000 bytes, and of 8-bit mono 1000.
    return static_cast<int>(s->len) * (s->stereo ? 2 : 1) * s->bits / 8;
}

TEST_F(BuiltDatafile, SamplesAreTheirWavFiles) {
    for (int i = obj::SHOT_SOUND; i <= obj::PAUSE_SOUND; i++) {
        const std::string path = generated_file(i, "sounds", ".wav");
        SAMPLE* expected = load_sample(path.c_str());
        ASSERT_NE(expected, nullptr) << path;
        const SAMPLE* s = static_cast<const SAMPLE*>(data[i].dat);
        EXPECT_EQ(s->bits, expected->bits) << "sample " << i;
        EXPECT_EQ(s->stereo, expected->stereo) << "sample " << i;
        EXPECT_EQ(s->freq, expected->freq) << "sample " << i;
        // Fatal because the byte comparison below needs both buffers to have the same number of
        // samples.
        ASSERT_EQ(s->len, expected->len) << "sample " << i;
        EXPECT_GT(s->len, 0u) << "sample " << i;
        EXPECT_EQ(std::memcmp(s->data, expected->data, sample_bytes(s)), 0) << "sample " << i;
        destroy_sample(expected);
    }
}

TEST_F(BuiltDatafile, BuildsToTheSameBytesFromAnotherFolder) {
    const fs::path folder = make_temp_folder();
    ASSERT_FALSE(folder.empty());
    const fs::path copy = folder / "vexilor.dat";
    // The program runs with the new folder as its working folder, so a path or folder name leaking
    // into the output would show up as a difference.
    EXPECT_EQ(run_in(folder, {VEXILOR_DATBUILD, "--manifest", VEXILOR_MANIFEST, "--generated-dir",
                              VEXILOR_GENERATED_DIR, "--output", copy.string()}),
              0);
    const std::vector<char> built = file_bytes(VEXILOR_DATAFILE);
    // Two unreadable files would both read as empty and compare equal, so the built one must have
    // contents.
    EXPECT_FALSE(built.empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files byte by byte.
    EXPECT_TRUE(file_bytes(copy) == built) << "a second build gave other bytes";
    fs::remove_all(folder);
}

// Compares rows of `b` with the sheet at (x, y). The caller must keep the whole of `b` inside the
// sheet, since no bounds are checked here, and both bitmaps must be 8-bit because `w` is used as a
// byte count.
bool shows_at(BITMAP* sheet, BITMAP* b, int x, int y) {
    for (int row = 0; row < b->h; row++) {
        if (std::memcmp(sheet->line[y + row] + x, b->line[row], b->w) != 0) {
            return false;
        }
    }
    return true;
}

// Whether `b` appears pixel for pixel somewhere on the sheet.
bool shows(BITMAP* sheet, BITMAP* b) {
    // The loop limits keep `b` inside the sheet: a 32-wide bitmap on a 100-wide sheet is tried at
    // x 0 to 68. A bitmap larger than the sheet is never tried and gives false.
    for (int y = 0; y + b->h <= sheet->h; y++) {
        for (int x = 0; x + b->w <= sheet->w; x++) {
            if (shows_at(sheet, b, x, y)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(BuiltDatafile, ContactSheetShowsTheBitmapsInTheGamePalette) {
    const fs::path folder = make_temp_folder();
    ASSERT_FALSE(folder.empty());
    const fs::path sheet_path = folder / "sheet.bmp";
    ASSERT_EQ(run_in(folder, {VEXILOR_DATBUILD, "--manifest", VEXILOR_MANIFEST, "--generated-dir",
                              VEXILOR_GENERATED_DIR, "--contact-sheet", sheet_path.string()}),
              0);
    PALETTE pal;
    // Also fills `pal` with the palette stored in the BMP, which the loop below compares with the
    // game's.
    BITMAP* sheet = load_bitmap(sheet_path.c_str(), pal);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(bitmap_color_depth(sheet), 8);
    const RGB* game = static_cast<const RGB*>(data[obj::PALETTE].dat);
    for (int c = 0; c < PAL_SIZE; c++) {
        // Components are compared one at a time because Allegro's RGB also has a filler byte that
        // carries no colour.
        EXPECT_EQ(pal[c].r, game[c].r) << "entry " << c;
        EXPECT_EQ(pal[c].g, game[c].g) << "entry " << c;
        EXPECT_EQ(pal[c].b, game[c].b) << "entry " << c;
    }
    // The search matches palette indexes, not colours; the palette check above is what makes equal
    // indexes mean equal colours.
    EXPECT_TRUE(shows(sheet, bitmap(obj::ATTRACT_PICTURE))) << "the attract picture";
    EXPECT_TRUE(shows(sheet, bitmap(obj::SHIP_LEVEL))) << "the ship";
    destroy_bitmap(sheet);
    fs::remove_all(folder);
}

// A source folder of the test's own: a palette whose entries 0 and 1 share black, every sprite
// of the manifest replaced by one XPM, the drawn pictures and generated audio as built.
class BuilderSprites : public ::testing::Test {
  protected:
    // Runs before each test, so each has a fresh folder. The subfolders must exist before the
    // palette and sprites are written, as ofstream creates files but not folders.
    void SetUp() override {
        headless::init_allegro();
        folder_ = make_temp_folder();
        ASSERT_FALSE(folder_.empty());
        fs::create_directories(folder_ / "palette");
        fs::create_directories(folder_ / "sprites");
        write_palette();
        write_manifest();
    }
    // Runs even when an assertion ends the test early, so the folder is removed either way.
    void TearDown() override { fs::remove_all(folder_); }

    // Entry N >= 2 is (N, 255 - N, 7), named eN.
    void write_palette() {
        // Entry 5 is (5, 250, 7), or #05FA07, and entry 10 is #0AF507. Red differs in each entry
        // from 2 up and blue is 7, so black is the only colour held by two entries.
        std::ofstream out(folder_ / "palette/test.gpl");
        out << "GIMP Palette\nName: Test\n#\n  0   0   0 transparent\n  0   0   0 black\n";
        for (int i = 2; i < PAL_SIZE; i++) {
            out << i << " " << 255 - i << " 7 e" << i << "\n";
        }
    }

    // With `terrain_b` as the source of object 68 when given.
    void write_manifest(const std::string& terrain_b = "") {
        // Reads the real manifest and overwrites the test's copy, so a second call replaces what
        // SetUp wrote. Sources outside sprites/ and palette/ are kept as they are.
        std::ifstream in(VEXILOR_MANIFEST);
        std::ofstream out(folder_ / "manifest.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string index, type, source;
            if (!(words >> index >> type >> source)) {
                continue;
            }
            if (source.starts_with("sprites/")) {
                source = "sprites/test.xpm";
            } else if (source.starts_with("palette/")) {
                source = "palette/test.gpl";
            }
            // Comes after the redirections so that the given source wins over sprites/test.xpm.
            // Indexes are compared as text, so "068" would not match "68".
            if (index == std::to_string(obj::TERRAIN_B) && !terrain_b.empty()) {
                source = terrain_b;
            }
            out << index << " " << type << " " << source << "\n";
        }
    }

    // Builds with the sprite "4 1 NCOLORS 1" made of `colours` and the one pixel row `row`.
    int build(const std::vector<std::string>& colours, const std::string& row) {
        std::ofstream xpm(folder_ / "sprites/test.xpm");
        xpm << "/* XPM */\nstatic char * test_xpm[] = {\n\"4 1 " << colours.size() << " 1\",\n";
        for (const std::string& c : colours) {
            xpm << "\"" << c << "\",\n";
        }
        xpm << "\"" << row << "\"};\n";
        // Flushes the sprite to disk before the builder, a separate process, reads it.
        xpm.close();
        return run_in(folder_,
                      {VEXILOR_DATBUILD, "--manifest", (folder_ / "manifest.txt").string(),
                       "--generated-dir", VEXILOR_GENERATED_DIR, "--output", output().string()});
    }

    fs::path output() const { return folder_ / "out.dat"; }
    // Error output of the latest build only, since each run empties the file.
    std::string errors() const {
        const std::vector<char> bytes = file_bytes(folder_ / "stderr.txt");
        return std::string(bytes.begin(), bytes.end());
    }

    fs::path folder_;
};

TEST_F(BuilderSprites, MapsXpmColoursOntoPaletteIndexes) {
    // Covers each way to an index: None gives 0, a name picks entry 1 out of the two blacks, a
    // colour alone finds entry 5, and a colour with a matching name gives entry 10. The row ".kab"
    // therefore becomes 0, 1, 5, 10.
    ASSERT_EQ(
        build({". c None", "k c #000000 s black", "a c #05FA07", "b c #0AF507 s e10"}, ".kab"), 0)
        << errors();
    DATAFILE* built = load_datafile(output().c_str());
    ASSERT_NE(built, nullptr);
    const BITMAP* sprite = static_cast<const BITMAP*>(built[obj::SHOT].dat);
    // Fatal so that the four pixel reads below stay inside the row.
    ASSERT_EQ(sprite->w, 4);
    EXPECT_EQ(sprite->line[0][0], 0);
    EXPECT_EQ(sprite->line[0][1], 1);
    EXPECT_EQ(sprite->line[0][2], 5);
    EXPECT_EQ(sprite->line[0][3], 10);
    unload_datafile(built);
}

TEST_F(BuilderSprites, RefusesColoursItCannotMapWithFileAndLine) {
    const struct {
        const char* what;
        std::vector<std::string> colours;
        std::string row;
        std::string message;
    } cases[] = {
        {"a colour the palette lacks",
         {". c None", "a c #0102FF"},
         ".aa.",
         "sprites/test.xpm:5: colour #0102FF is not in the palette"},
        {"a colour two entries share, unnamed",
         {". c None", "k c #000000"},
         ".kk.",
         "sprites/test.xpm:5: colour #000000 is palette entries 'transparent' and 'black'"},
        {"a name whose entry has another colour",
         {". c None", "a c #05FA07 s e6"},
         ".aa.",
         "sprites/test.xpm:5: palette entry 'e6' is #06F907, not #05FA07"},
        {"a name the palette lacks",
         {". c None", "a c #05FA07 s e999"},
         ".aa.",
         "sprites/test.xpm:5: no palette entry is named 'e999'"},
        {"a colour name",
         {". c None", "a c red"},
         ".aa.",
         "sprites/test.xpm:5: colour 'red' is neither None nor #RRGGBB"},
        {"a pixel code never defined",
         {". c None", "a c #05FA07"},
         ".ax.",
         "sprites/test.xpm:6: colour code 'x' is not defined"},
        {"a short pixel row",
         {". c None", "a c #05FA07"},
         ".a.",
         "sprites/test.xpm:6: a pixel row is 4 characters"},
    };
    for (const auto& c : cases) {
        // Exit status 1 is the builder's own refusal; 127 would mean it never started and -1 that
        // a signal ended it.
        EXPECT_EQ(build(c.colours, c.row), 1) << c.what;
        EXPECT_NE(errors().find(c.message), std::string::npos) << c.what << ": " << errors();
        // All cases share one folder, so a file left by any of them would show here. A refused
        // build must leave neither the output nor its ".part" file.
        EXPECT_FALSE(fs::exists(output())) << c.what;
        EXPECT_FALSE(fs::exists(output().string() + ".part")) << c.what;
    }
}

TEST_F(BuilderSprites, RefusesAFileTheGameWouldRefuse) {
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the builder reads it.
    std::ofstream(folder_ / "sprites/narrow.xpm")
        << "/* XPM */\nstatic char * narrow_xpm[] = {\n\"3 1 1 1\",\n\"a c #05FA07\",\n\"aaa\"};\n";
    write_manifest("sprites/narrow.xpm");
    // The shared sprite uses only None and a colour the palette holds, so the refusal has to come
    // from the 3x1 bitmap given to object 68. Its colours are valid too: what fails is its size.
    EXPECT_EQ(build({". c None", "a c #05FA07"}, ".aa."), 1);
    EXPECT_NE(errors().find("object 68 NARROW (3x1) does not fit the catalogue"), std::string::npos)
        << errors();
    EXPECT_FALSE(fs::exists(output()));
    EXPECT_FALSE(fs::exists(output().string() + ".part"));
}

}  // namespace
