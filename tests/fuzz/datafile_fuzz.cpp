// The datafile fuzz: copies of the built vexilor.dat cut short, with bytes flipped or with one
// header field set to an awkward value, each loaded the way the game loads it. None may crash,
// hang, or allocate much; a copy the check passes must then load. Meant to run under
// AddressSanitizer and UndefinedBehaviorSanitizer as well; the same seed makes the same copies.
#include <allegro.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/datafile_load.h"
#include "tests/support/datafile_bytes.h"
#include "tests/support/headless.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's shadow memory rules out an address-space limit; a cap on any one allocation
// stands in for it, and going over it is reported as an error.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=64:allocator_may_return_null=0";
}
#endif

namespace {

namespace fs = std::filesystem;

// The game's process, its library and a loaded datafile fit easily in this.
constexpr rlim_t ADDRESS_SPACE_LIMIT = 256u << 20;
// Loading the real file takes milliseconds; a case still running after this has hung.
constexpr unsigned CASE_SECONDS = 20;

struct Options {
    std::string datafile;
    long cases = 0;
    std::uint32_t seed = 1;
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: vexilor-datafile-fuzz --datafile PATH --cases N [--seed S]\n");
    std::exit(2);
}

long positive_number(const char* text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n <= 0)
        usage();
    return n;
}

Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            usage();
        if (arg == "--datafile")
            o.datafile = argv[++i];
        else if (arg == "--cases")
            o.cases = positive_number(argv[++i]);
        else if (arg == "--seed")
            o.seed = static_cast<std::uint32_t>(positive_number(argv[++i]));
        else
            usage();
    }
    if (o.datafile.empty() || o.cases == 0)
        usage();
    return o;
}

using Bytes = std::vector<unsigned char>;

Bytes file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// Values that sit on the edges of the loader's arithmetic.
const std::uint32_t awkward[] = {
    0,    1,     2,      7,      8,      15,      16,         17,         0x7F,       0x80,
    0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF};

class Mutator {
  public:
    Mutator(const std::string& datafile, std::uint32_t seed)
        : packed_(file_bytes(datafile)), plain_(datafile), random_(seed) {}

    // One damaged copy written to `path`; returns how it was damaged.
    const char* write_case(const std::string& path) {
        switch (pick(5)) {
            case 0:
                write_bytes(path, Bytes(packed_.begin(), packed_.begin() + pick(packed_.size())));
                return "packed file cut";
            case 1:
                write_plain(path, plain_cut());
                return "unpacked file cut";
            case 2:
                write_bytes(path, flipped(packed_, 0));
                return "packed bytes flipped";
            case 3:
                write_plain(path, flipped(plain_.stream, DatafileBytes::COUNT_AT));
                return "unpacked bytes flipped";
            default:
                write_plain(path, field_edited());
                return "header field edited";
        }
    }

  private:
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    void write_plain(const std::string& path, const Bytes& stream) {
        Bytes bytes = {'s', 'l', 'h', '.'};
        bytes.insert(bytes.end(), stream.begin(), stream.end());
        write_bytes(path, bytes);
    }

    Bytes plain_cut() {
        const Bytes& s = plain_.stream;
        return Bytes(s.begin(), s.begin() + pick(s.size()));
    }

    // A few bytes flipped, most of them among an object's header words, where a flip is
    // likeliest to mislead the loader; `from` keeps clear of the magic number.
    Bytes flipped(const Bytes& original, std::size_t from) {
        Bytes b = original;
        const std::size_t flips = 1 + pick(8);
        for (std::size_t k = 0; k < flips; ++k) {
            std::size_t at = from + pick(b.size() - from);
            if (&original == &plain_.stream && pick(2) == 0) {
                const ObjectPlace& o = plain_.objects[pick(plain_.objects.size())];
                at = o.type_at + pick(o.data_at - o.type_at + 16);
            }
            b[at] ^= static_cast<unsigned char>(1u << pick(8));
        }
        return b;
    }

    // One 16- or 32-bit word among an object's type, chunk sizes and first data words set to
    // an awkward value, or a size off by one.
    Bytes field_edited() {
        DatafileBytes d = plain_;
        const ObjectPlace& o = d.objects[pick(d.objects.size())];
        const std::size_t places[] = {
            o.type_at,     o.sizes_at,    o.sizes_at + 4, o.data_at,
            o.data_at + 2, o.data_at + 4, o.data_at + 6,  DatafileBytes::COUNT_AT};
        const std::size_t at = places[pick(std::size(places))];
        const bool wide = at < o.data_at || pick(2) == 0;
        if (wide) {
            const std::uint32_t v =
                pick(3) == 0 ? d.u32(at) + (pick(2) ? 1 : -1) : awkward[pick(std::size(awkward))];
            d.put_u32(at, v);
        } else {
            d.put_u16(at, awkward[pick(std::size(awkward))] & 0xFFFF);
        }
        return d.stream;
    }

    Bytes packed_;
    DatafileBytes plain_;
    std::mt19937 random_;
};

void limit_memory() {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{ADDRESS_SPACE_LIMIT, ADDRESS_SPACE_LIMIT};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::perror("setrlimit");
        std::exit(1);
    }
#endif
}

const char* cause_name(datafile_load::Cause c) {
    using datafile_load::Cause;
    switch (c) {
        case Cause::none:
            return "loaded";
        case Cause::damaged:
            return "refused before loading";
        case Cause::wrong_catalogue:
            return "refused after loading";
        case Cause::not_loaded:
            return "passed the check but did not load";
        default:
            return "refused otherwise";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse_options(argc, argv);
    headless::init_allegro();
    set_color_depth(8);
    Mutator mutator(o.datafile, o.seed);
    limit_memory();
    const fs::path folder =
        fs::temp_directory_path() / ("vexilor-fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "vexilor.dat").string();

    std::map<std::string, long> outcomes;
    long check_gaps = 0;
    for (long k = 0; k < o.cases; ++k) {
        const char* how = mutator.write_case(path);
        alarm(CASE_SECONDS);
        const datafile_load::Loaded l = datafile_load::load(path.c_str());
        alarm(0);
        if (l.data)
            unload_datafile(l.data);
        outcomes[std::string(how) + ": " + cause_name(l.refusal.cause)]++;
        if (l.refusal.cause == datafile_load::Cause::not_loaded) {
            check_gaps++;
            fs::copy_file(path, folder.string() + "-gap-" + std::to_string(k) + ".dat");
        }
    }
    fs::remove_all(folder);

    rusage usage_now{};
    getrusage(RUSAGE_SELF, &usage_now);
    std::printf("datafile fuzz: %ld cases, seed %u, peak resident %ld MB\n", o.cases, o.seed,
                usage_now.ru_maxrss / 1024);
    for (const auto& [what, n] : outcomes)
        std::printf("  %-60s %ld\n", what.c_str(), n);
    if (check_gaps > 0) {
        std::printf("FAIL: %ld copies passed the check and the loader still refused them\n",
                    check_gaps);
        return 1;
    }
    return 0;
}
