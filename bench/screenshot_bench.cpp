// The screenshot benchmark: what F8 costs the frame it is pressed in, in a folder with room
// and, given one, in a folder on a full disk. It prints figures and is never run as a test.
#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "measure.h"
#include "play/screenshot.h"
#include "tests/support/headless.h"

namespace {

constexpr int SHOTS = 40;

// Shoots a frame SHOTS times into `folder` (each shot removed again, so that every one writes
// a whole file) and prints the costs.
void shoot_into(const std::string& what, const std::filesystem::path& folder, BITMAP* frame,
                RGB* palette) {
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::vector<double> costs;
    int written = 0;
    for (int i = 0; i < SHOTS; ++i) {
        const bench::Clock::time_point start = bench::Clock::now();
        const std::int32_t next = save_screenshot(0, frame, palette);
        costs.push_back(bench::microseconds_since(start));
        if (next != 0) {
            ++written;
            std::filesystem::remove(screenshot_name(next - 1));
        }
    }
    std::filesystem::current_path(home);
    const bench::Summary s = bench::summarise(costs);
    std::printf("%-12s %3d shots, %3d written: median %8.0f us, p99 %8.0f us, max %8.0f us\n",
                what.c_str(), SHOTS, written, s.median, s.p99, s.max);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: %s [FULL_FOLDER]\n  FULL_FOLDER: a folder on a full disk\n",
                     argv[0]);
        return 2;
    }
    headless::init_allegro();
    BITMAP* frame = create_bitmap_ex(8, 800, 600);
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x)
            putpixel(frame, x, y, (x * 7 + y * 13) & 0xff);
    PALETTE palette;
    for (int i = 0; i < PAL_SIZE; ++i)
        palette[i] = RGB{static_cast<unsigned char>(i / 4), static_cast<unsigned char>(i / 8),
                         static_cast<unsigned char>(63 - i / 4), 0};

    char room[] = "/tmp/vexilor-shot-bench.XXXXXX";
    if (!mkdtemp(room)) {
        std::perror("mkdtemp");
        return 1;
    }
    shoot_into("with room", room, frame, palette);
    std::filesystem::remove_all(room);
    if (argc == 2)
        shoot_into("full disk", argv[1], frame, palette);
    destroy_bitmap(frame);
    return 0;
}
