// The counted rand() of the whole game.
#include "platform/random_draw.h"

#include <cstdlib>

namespace {

// An unseeded rand() starts as after srand(1).
constexpr unsigned UNSEEDED = 1;

std::int64_t draws_made = 0;

}  // namespace

int draw_random() {
    ++draws_made;
    return std::rand();
}

std::int64_t random_draws() {
    return draws_made;
}

void draw_on_to(std::int64_t draws) {
    if (draws < draws_made) {
        std::srand(UNSEEDED);
        draws_made = 0;
    }
    while (draws_made < draws)
        draw_random();
}
