// vexilor-datbuild: turns the asset sources named by the manifest into vexilor.dat.
#include <allegro.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "assets/pictures/pictures.h"
#include "contact_sheet.h"
#include "data/catalogue.h"
#include "datafile_writer.h"
#include "manifest.h"
#include "midi_file.h"
#include "palette_file.h"
#include "source_files.h"
#include "wav_file.h"
#include "xpm.h"

namespace datbuild {

namespace {

// Runs the build from the command line: options, then the manifest, then one object in memory per
// manifest entry, then the datafile, the contact sheet or both. The palette is read before the
// other objects because sprites and drawn pictures are made with it. Objects stay in manifest
// order, so an object's position is its catalogue index throughout. Faults travel as exceptions up
// to main, which prints the message and returns 1.
constexpr const char* USAGE =
    "usage: vexilor-datbuild --manifest FILE --generated-dir DIR [--source-dir DIR]\n"
    "                        [--output FILE.dat] [--contact-sheet FILE.bmp]\n";

struct Options {
    std::string manifest;
    std::string source_dir;     // default: the manifest's folder
    std::string generated_dir;  // where music/NAME.mid and sounds/NAME.wav were built
    std::string output;
    std::string contact_sheet;
};

Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // Every option takes a value, so an argument in last place has none.
        if (i + 1 == argc) {
            fail(std::string("option ") + arg + " needs a value\n" + USAGE);
        }
        const std::string value = argv[++i];
        if (arg == "--manifest") {
            o.manifest = value;
        } else if (arg == "--source-dir") {
            o.source_dir = value;
        } else if (arg == "--generated-dir") {
            o.generated_dir = value;
        } else if (arg == "--output") {
            o.output = value;
        } else if (arg == "--contact-sheet") {
            o.contact_sheet = value;
        } else {
            fail("unknown option " + arg + "\n" + USAGE);
        }
    }
    // At least one of the two outputs must be asked for, or the run would produce nothing.
    if (o.manifest.empty() || o.generated_dir.empty() ||
        (o.output.empty() && o.contact_sheet.empty())) {
        fail(USAGE);
    }
    if (o.source_dir.empty()) {
        // "assets/list.txt" gives "assets"; a bare "list.txt" gives an empty folder, which leaves
        // the sources relative to the working directory.
        o.source_dir = std::filesystem::path(o.manifest).parent_path().string();
    }
    return o;
}

std::string upper(std::string s) {
    for (char& c : s) {
        // The cast keeps the argument in the range toupper accepts, since a plain char may be
        // negative.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string joined(const std::string& dir, const std::string& relative) {
    return (std::filesystem::path(dir) / relative).string();
}

BitmapPtr drawn_picture(const ManifestEntry& e, const GamePalette& pal, const Manifest& m) {
    // The smart pointer takes the picture before the checks, so a failure below still frees it.
    BitmapPtr bmp(draw_picture(e.name, pal.rgb.data()));
    if (!bmp) {
        fail_at(m.path, e.line, "no picture is drawn by the name '" + e.name + "'");
    }
    // The datafile writer stores one byte per pixel and labels it as depth 8, so another depth
    // would be written wrongly.
    if (bitmap_color_depth(bmp.get()) != 8) {
        fail_at(m.path, e.line, "picture '" + e.name + "' is not an 8-bit bitmap");
    }
    return bmp;
}

// Names the manifest line of a missing file, which says more than the file name alone.
std::string existing(const std::string& path, const ManifestEntry& e, const Manifest& m) {
    if (!std::filesystem::exists(path)) {
        fail_at(m.path, e.line, path + " not found");
    }
    return path;
}

// Fills only the member that belongs to the entry's kind; the others keep their defaults. Music
// and sounds are read from the generated folder by name, not from the source in the manifest:
// "music/theme.abc" is loaded from music/theme.mid there.
DatObject build_object(const ManifestEntry& e, const GamePalette& pal, const Manifest& m,
                       const Options& o) {
    DatObject obj;
    obj.type = e.type;
    obj.name = upper(e.name);
    switch (e.kind) {
        case SourceKind::SPRITE:
            obj.bitmap = read_xpm(existing(joined(o.source_dir, e.source), e, m), pal);
            break;
        case SourceKind::DRAWN:
            obj.bitmap = drawn_picture(e, pal, m);
            break;
        case SourceKind::MUSIC:
            obj.midi =
                read_midi_file(existing(joined(o.generated_dir, "music/" + e.name + ".mid"), e, m));
            break;
        case SourceKind::SOUND:
            obj.sample =
                read_wav_file(existing(joined(o.generated_dir, "sounds/" + e.name + ".wav"), e, m));
            break;
        case SourceKind::PALETTE:
            obj.palette = pal.rgb;
            break;
    }
    return obj;
}

std::vector<DatObject> build_objects(const Manifest& m, const Options& o) {
    // Indexing by catalogue number works because read_manifest returns exactly one entry per
    // index, in order.
    const ManifestEntry& palette = m.entries[obj::PALETTE];
    const GamePalette pal = read_gpl(existing(joined(o.source_dir, palette.source), palette, m));
    std::vector<DatObject> objects;
    for (const ManifestEntry& e : m.entries) {
        objects.push_back(build_object(e, pal, m, o));
    }
    return objects;
}

std::string describe(const DatObject& o) {
    std::string s = o.name;
    if (o.bitmap) {
        s += " (" + std::to_string(o.bitmap->w) + "x" + std::to_string(o.bitmap->h) + ")";
    }
    return s;
}

// Loads the written file the way the game does, so a file the game would refuse never
// leaves the build.
void check_written(const std::string& written, const std::string& path,
                   const std::vector<DatObject>& objects) {
    DATAFILE* data = load_datafile(written.c_str());
    if (data == nullptr) {
        fail(path + ": Allegro cannot load the written datafile");
    }
    const int bad = catalogue::first_bad_object(data);
    // Unloaded before any failure is raised, so the loaded data is released on both paths.
    unload_datafile(data);
    if (bad != -1) {
        const std::string what =
            bad < static_cast<int>(objects.size()) ? " " + describe(objects[bad]) : "";
        fail(path + ": object " + std::to_string(bad) + what +
             " does not fit the catalogue (type, depth or size)");
    }
}

// The target is replaced only after the temporary file has been written and loaded back, so a
// failed build leaves an earlier datafile as it was. The temporary name is in the same folder,
// which lets the final rename replace the target without copying.
void write_checked(const std::string& path, const std::vector<DatObject>& objects) {
    const std::string temp = path + ".part";
    try {
        write_datafile(temp, objects);
        check_written(temp, path, objects);
    } catch (...) {
        std::filesystem::remove(temp);
        throw;
    }
    std::filesystem::rename(temp, path);
}

// The datafile goes first, so when its check fails no contact sheet is written.
void run(const Options& o) {
    const Manifest m = read_manifest(o.manifest);
    const std::vector<DatObject> objects = build_objects(m, o);
    if (!o.output.empty()) {
        write_checked(o.output, objects);
    }
    if (!o.contact_sheet.empty()) {
        write_contact_sheet(o.contact_sheet, objects, objects[obj::PALETTE].palette);
    }
}

}  // namespace

}  // namespace datbuild

int main(int argc, char** argv) {
    try {
        const datbuild::Options o = datbuild::parse_options(argc, argv);
        // Allegro is needed for bitmaps and datafiles but not for a screen, hence the system
        // driver without one. It must be started before run.
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
            datbuild::fail("cannot start Allegro");
        }
        datbuild::run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
