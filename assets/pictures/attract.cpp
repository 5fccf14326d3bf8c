// The attract-screen picture: a night landscape with the ship passing over it.
#include "palette_indexes.h"
#include "picture_kit.h"
#include "screens.h"

namespace pictures {

BITMAP* attract_picture(const RGB*) {
    BITMAP* bmp = create_bitmap_ex(8, ATTRACT_W, ATTRACT_H);
    vertical_gradient(bmp, 0, 0, ATTRACT_W - 1, 199, {pal::NIGHT, 16}, false);
    vertical_gradient(bmp, 0, 200, ATTRACT_W - 1, ATTRACT_H - 1, {pal::CAVE, 6}, true);
    circlefill(bmp, 300, 80, 40, pal::DUSK + 8);
    centred_label(bmp, "VEXILOR", ATTRACT_W / 2, 260, pal::TEXT_WHITE, pal::OUTLINE);
    return bmp;
}

}  // namespace pictures
