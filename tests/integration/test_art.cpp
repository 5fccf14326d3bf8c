// The pictures of the built vexilor.dat as a player sees them: terrain that joins up, explosions
// without holes or cut edges, walkers on their surfaces, and the small things that must read at
// a glance.
#include <gtest/gtest.h>

#include "assets/pictures/palette_indexes.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "play/background.h"
#include "play/terrain.h"
#include "opaque_pixels.h"
#include "tests/support/case_names.h"
#include "tests/support/headless.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

namespace {

using case_names::operator<<;

DATAFILE* data = nullptr;

BITMAP* bitmap(int index) {
    return bitmap_object(data, index);
}

struct Colour {
    int r, g, b;  // 0..255
};

Colour colour_of(int index) {
    const RGB& c = static_cast<const RGB*>(data[obj::PALETTE].dat)[index];
    return {c.r * 255 / 63, c.g * 255 / 63, c.b * 255 / 63};
}

int brightness(int index) {
    const Colour c = colour_of(index);
    return (c.r * 30 + c.g * 59 + c.b * 11) / 100;
}

double saturation(int index) {
    const Colour c = colour_of(index);
    const int high = std::max({c.r, c.g, c.b});
    const int low = std::min({c.r, c.g, c.b});
    return high == 0 ? 0.0 : static_cast<double>(high - low) / high;
}

double hue_degrees(int index) {
    const Colour c = colour_of(index);
    const double h = std::atan2(std::sqrt(3.0) * (c.g - c.b), 2.0 * c.r - c.g - c.b);
    return h * 180.0 / M_PI;
}

int opaque_count(BITMAP* b) {
    int n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            n += opaque(b, x, y);
    return n;
}

// The brightest opaque pixel's brightness.
int brightest(BITMAP* b) {
    int best = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (opaque(b, x, y))
                best = std::max(best, brightness(b->line[y][x]));
    return best;
}

// The opaque pixels that meet the sky, and how many of them are dark.
struct Rim {
    int pixels = 0;
    int dark = 0;
};

Rim rim_of(BITMAP* b) {
    Rim rim;
    for (int y = 0; y < b->h; y++) {
        for (int x = 0; x < b->w; x++) {
            if (!opaque(b, x, y))
                continue;
            if (!opaque(b, x - 1, y) || !opaque(b, x + 1, y) || !opaque(b, x, y - 1) ||
                !opaque(b, x, y + 1)) {
                rim.pixels++;
                rim.dark += brightness(b->line[y][x]) < 64;
            }
        }
    }
    return rim;
}

class Art : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        headless::init_allegro();
        data = load_datafile(VEXILOR_DATAFILE);
    }
    static void TearDownTestSuite() {
        if (data != nullptr)
            unload_datafile(data);
        data = nullptr;
    }
    void SetUp() override { ASSERT_NE(data, nullptr) << VEXILOR_DATAFILE << " does not load"; }
};

// The floor row's top line is where the ship crashes and where the ground row stands.
TEST_F(Art, TerrainTilesAreSolidAlongTheirTopLine) {
    for (int index : {obj::TERRAIN_A, obj::TERRAIN_B}) {
        BITMAP* tile = bitmap(index);
        for (int x = 0; x < tile->w; x++) {
            EXPECT_NE(tile->line[0][x], pal::TRANSPARENT) << "tile " << index << " x " << x;
            EXPECT_NE(tile->line[0][x], pal::BLACK) << "tile " << index << " x " << x;
        }
    }
}

// The two tiles alternate, so neither may be the other slid sideways: at every shift most
// pixels differ.
TEST_F(Art, TerrainTilesDifferAtEveryShift) {
    BITMAP* a = bitmap(obj::TERRAIN_A);
    BITMAP* b = bitmap(obj::TERRAIN_B);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    for (int shift = 0; shift < a->w; shift++) {
        int same = 0;
        for (int y = 0; y < a->h; y++)
            for (int x = 0; x < a->w; x++)
                same += a->line[y][x] == b->line[y][(x + shift) % a->w];
        EXPECT_LT(same, a->w * a->h / 2) << "shift " << shift;
    }
}

// Drawn as the level draws them, the ground row and the floor row touch: neither the ground
// tile's last row nor the floor's top line shows sky anywhere across the screen.
TEST_F(Art, GroundRowStandsOnTheFloorAcrossTheScreen) {
    BITMAP* a = bitmap(obj::TERRAIN_A);
    BITMAP* b = bitmap(obj::TERRAIN_B);
    BITMAP* ground = bitmap(obj::GROUND_TILE);
    const int margin = bitmap(obj::HUD_PANEL)->h;
    BITMAP* frame = create_bitmap(800, 600);
    clear_to_color(frame, pal::BLACK);
    // Upright tiles stand in for the half-turned ones: only the floor is looked at.
    RLE_SPRITE* tile_a = get_rle_sprite(a);
    RLE_SPRITE* tile_b = get_rle_sprite(b);
    RLE_SPRITE* ground_tile = get_rle_sprite(ground);
    draw_terrain_strip(frame, tile_a, tile_b, tile_a, tile_b, -5, 800, margin);
    draw_ground_row(frame, ground_tile, -11, 800, margin, a->h);
    for (RLE_SPRITE* r : {tile_a, tile_b, ground_tile})
        destroy_rle_sprite(r);
    const int floor_top = 600 - margin - a->h;
    for (int y : {floor_top - 1, floor_top}) {
        for (int x = 0; x < 800; x++) {
            const int c = frame->line[y][x];
            ASSERT_TRUE(c != pal::BLACK && c != pal::TRANSPARENT) << "sky at x " << x << " y " << y;
        }
    }
    destroy_bitmap(frame);
}

struct Picture {
    int index;
    const char* name;
};

class Explosion : public Art, public ::testing::WithParamInterface<Picture> {};

// A pinhole is a transparent pixel whose four neighbours are all opaque: in motion such holes
// shimmer like a screen door.
TEST_P(Explosion, IsASolidPuffInsideAnEmptyBorder) {
    BITMAP* b = bitmap(GetParam().index);
    EXPECT_GT(opaque_count(b), 0);
    for (int y = 0; y < b->h; y++) {
        for (int x = 0; x < b->w; x++) {
            const bool edge = x == 0 || y == 0 || x == b->w - 1 || y == b->h - 1;
            if (edge) {
                EXPECT_FALSE(opaque(b, x, y)) << "cut at x " << x << " y " << y;
            } else if (!opaque(b, x, y)) {
                EXPECT_FALSE(opaque(b, x - 1, y) && opaque(b, x + 1, y) && opaque(b, x, y - 1) &&
                             opaque(b, x, y + 1))
                    << "pinhole at x " << x << " y " << y;
            }
        }
    }
}

// Opaque pixels that meet the sky are the rim, and the rim is darker than the puff's heart.
TEST_P(Explosion, HasADarkRim) {
    const Rim rim = rim_of(bitmap(GetParam().index));
    EXPECT_GT(rim.pixels, 0);
    EXPECT_GE(rim.dark * 10, rim.pixels * 9)
        << rim.dark << " of " << rim.pixels << " rim pixels are dark";
}

INSTANTIATE_TEST_SUITE_P(
    EveryFrame, Explosion,
    ::testing::Values(Picture{.index = obj::ENEMY_BLAST_1, .name = "enemy_blast_1"},
                      Picture{.index = obj::ENEMY_BLAST_2, .name = "enemy_blast_2"},
                      Picture{.index = obj::ENEMY_BLAST_3, .name = "enemy_blast_3"},
                      Picture{.index = obj::ENEMY_BLAST_4, .name = "enemy_blast_4"},
                      Picture{.index = obj::SHIP_BLAST_1, .name = "ship_blast_1"},
                      Picture{.index = obj::SHIP_BLAST_2, .name = "ship_blast_2"},
                      Picture{.index = obj::SHIP_BLAST_3, .name = "ship_blast_3"}),
    case_names::by_name);

TEST_F(Art, EnemyExplosionShrinksAsItFades) {
    EXPECT_LT(opaque_count(bitmap(obj::ENEMY_BLAST_4)), opaque_count(bitmap(obj::ENEMY_BLAST_3)));
}

// The share of a picture's opaque pixels that are smoke: grey, and short of white heat.
double smoke_share(BITMAP* b) {
    int smoke = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            smoke += opaque(b, x, y) && saturation(b->line[y][x]) < 0.2 &&
                     brightness(b->line[y][x]) < 200;
    return static_cast<double>(smoke) / opaque_count(b);
}

// The brightest pixel within the middle third of the picture each way.
int brightest_in_the_middle(BITMAP* b) {
    int best = 0;
    for (int y = b->h / 3; y < b->h - b->h / 3; y++)
        for (int x = b->w / 3; x < b->w - b->w / 3; x++)
            if (opaque(b, x, y))
                best = std::max(best, brightness(b->line[y][x]));
    return best;
}

// Opaque pieces that touch no other (four-way), the main body among them.
int pieces(BITMAP* b) {
    std::vector<bool> seen(b->w * b->h, false);
    int count = 0;
    for (int y0 = 0; y0 < b->h; y0++) {
        for (int x0 = 0; x0 < b->w; x0++) {
            if (!opaque(b, x0, y0) || seen[y0 * b->w + x0])
                continue;
            count++;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[y0 * b->w + x0] = true;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                for (const auto& [nx, ny] :
                     {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
                    if (opaque(b, nx, ny) && !seen[ny * b->w + nx]) {
                        seen[ny * b->w + nx] = true;
                        todo.push_back({nx, ny});
                    }
                }
            }
        }
    }
    return count;
}

// A blast opens white-hot in its middle, without smoke, and throws debris clear of the
// fireball; each later picture holds more smoke, and the last is at least a third smoke.
TEST_F(Art, ExplosionsBurnFromAWhiteCoreDownToSmoke) {
    const std::vector<std::vector<int>> runs = {
        {obj::ENEMY_BLAST_1, obj::ENEMY_BLAST_2, obj::ENEMY_BLAST_3, obj::ENEMY_BLAST_4},
        {obj::SHIP_BLAST_1, obj::SHIP_BLAST_2, obj::SHIP_BLAST_3}};
    for (const std::vector<int>& run : runs) {
        EXPECT_GE(brightest_in_the_middle(bitmap(run.front())), 240) << "object " << run.front();
        EXPECT_GE(pieces(bitmap(run.front())), 4) << "object " << run.front();
        EXPECT_LT(smoke_share(bitmap(run.front())), 0.05) << "object " << run.front();
        for (std::size_t i = 1; i < run.size(); i++)
            EXPECT_GE(smoke_share(bitmap(run[i])), smoke_share(bitmap(run[i - 1])))
                << "object " << run[i];
        EXPECT_GT(smoke_share(bitmap(run.back())), 1.0 / 3) << "object " << run.back();
    }
}

// How the enemy pass shows a walker's frame: upright, or turned half a turn.
struct WalkerFrame {
    int index;
    bool turned;
    bool on_ceiling;
    const char* name;
};

class WalkerPose : public Art, public ::testing::WithParamInterface<WalkerFrame> {};

// Shown as the drawing rule shows it, the frame's feet reach the edge that touches its surface
// and nothing reaches the opposite edge.
TEST_P(WalkerPose, TouchesItsSurfaceAndNothingElse) {
    const WalkerFrame& f = GetParam();
    BITMAP* sprite = bitmap(f.index);
    BITMAP* shown = create_bitmap(sprite->w, sprite->h);
    clear_to_color(shown, pal::TRANSPARENT);
    if (f.turned)
        rotate_sprite(shown, sprite, 0, 0, itofix(128));
    else
        draw_sprite(shown, sprite, 0, 0);
    const int surface = f.on_ceiling ? 0 : shown->h - 1;
    const int far_edge = f.on_ceiling ? shown->h - 1 : 0;
    EXPECT_GT(opaque_in_row(shown, surface), 0) << "does not touch its surface";
    EXPECT_EQ(opaque_in_row(shown, far_edge), 0) << "cut at the far edge";
    destroy_bitmap(shown);
}

INSTANTIATE_TEST_SUITE_P(AsDrawn, WalkerPose,
                         ::testing::Values(WalkerFrame{.index = obj::WALKER7_A,
                                                       .turned = false,
                                                       .on_ceiling = false,
                                                       .name = "floor7_walking_a"},
                                           WalkerFrame{.index = obj::WALKER7_B,
                                                       .turned = false,
                                                       .on_ceiling = false,
                                                       .name = "floor7_walking_b"},
                                           WalkerFrame{.index = obj::WALKER_STAND_A,
                                                       .turned = false,
                                                       .on_ceiling = false,
                                                       .name = "floor7_standing"},
                                           WalkerFrame{.index = obj::WALKER8_A,
                                                       .turned = false,
                                                       .on_ceiling = false,
                                                       .name = "floor8_walking_a"},
                                           WalkerFrame{.index = obj::WALKER8_B,
                                                       .turned = false,
                                                       .on_ceiling = false,
                                                       .name = "floor8_walking_b"},
                                           WalkerFrame{.index = obj::WALKER_STAND_B,
                                                       .turned = false,
                                                       .on_ceiling = false,
                                                       .name = "floor8_standing"},
                                           WalkerFrame{.index = obj::WALKER9_A,
                                                       .turned = false,
                                                       .on_ceiling = true,
                                                       .name = "ceiling9_walking_a"},
                                           WalkerFrame{.index = obj::WALKER9_B,
                                                       .turned = false,
                                                       .on_ceiling = true,
                                                       .name = "ceiling9_walking_b"},
                                           WalkerFrame{.index = obj::WALKER_STAND_B,
                                                       .turned = true,
                                                       .on_ceiling = true,
                                                       .name = "ceiling9_standing"},
                                           WalkerFrame{.index = obj::WALKER10_A,
                                                       .turned = false,
                                                       .on_ceiling = true,
                                                       .name = "ceiling10_walking_a"},
                                           WalkerFrame{.index = obj::WALKER10_B,
                                                       .turned = false,
                                                       .on_ceiling = true,
                                                       .name = "ceiling10_walking_b"},
                                           WalkerFrame{.index = obj::WALKER_STAND_A,
                                                       .turned = true,
                                                       .on_ceiling = true,
                                                       .name = "ceiling10_standing"}),
                         case_names::by_name);

// A hot core in the middle, a saturated ring, and a dark rim that parts it from anything bright
// behind it.
TEST_F(Art, EnemyBulletHasAHotCoreARingAndADarkRim) {
    BITMAP* b = bitmap(obj::ENEMY_BULLET);
    EXPECT_GE(brightness(b->line[b->h / 2][b->w / 2]), 220);
    int saturated = 0;
    for (int y = 0; y < b->h; y++) {
        std::vector<int> xs;
        for (int x = 0; x < b->w; x++) {
            if (!opaque(b, x, y))
                continue;
            xs.push_back(x);
            saturated += saturation(b->line[y][x]) >= 0.8 && brightness(b->line[y][x]) >= 60;
        }
        ASSERT_FALSE(xs.empty()) << "row " << y;
        EXPECT_LT(brightness(b->line[y][xs.front()]), 64) << "row " << y;
        EXPECT_LT(brightness(b->line[y][xs.back()]), 64) << "row " << y;
    }
    EXPECT_GE(saturated, b->w);
}

class Capsule : public Art, public ::testing::WithParamInterface<Picture> {};

// A pickup catches the eye: a near-white highlight on a body that is mostly bright.
TEST_P(Capsule, IsBrightWithAHighlight) {
    BITMAP* b = bitmap(GetParam().index);
    EXPECT_GE(brightest(b), 240);
    std::vector<int> levels;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (opaque(b, x, y))
                levels.push_back(brightness(b->line[y][x]));
    ASSERT_FALSE(levels.empty());
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    EXPECT_GE(levels[levels.size() / 2], 128) << "median brightness";
}

INSTANTIATE_TEST_SUITE_P(BothKinds, Capsule,
                         ::testing::Values(Picture{.index = obj::CAPSULE, .name = "capsule"},
                                           Picture{.index = obj::BOMB_CAPSULE,
                                                   .name = "bomb_capsule"}),
                         case_names::by_name);

class OptionPicture : public Art, public ::testing::WithParamInterface<Picture> {};

// The ship's helpers are outlined and lit, and drawn in colours of their own: hardly a pixel in
// a colour of the capsules, of the enemy bullets or of the saucer-like hatch fliers, so that a
// player never takes them for something to collect, to dodge or to shoot.
TEST_P(OptionPicture, IsOutlinedLitAndInColoursOfItsOwn) {
    BITMAP* b = bitmap(GetParam().index);
    const Rim rim = rim_of(b);
    EXPECT_GT(rim.pixels, 0);
    EXPECT_GE(rim.dark * 10, rim.pixels * 9)
        << rim.dark << " of " << rim.pixels << " rim pixels are dark";
    EXPECT_GE(brightest(b), 240);
    std::set<int> taken;
    for (int other : {obj::CAPSULE, obj::BOMB_CAPSULE, obj::ENEMY_BULLET, obj::HATCH_FLIER_1,
                      obj::HATCH_FLIER_2, obj::HATCH_FLIER_3, obj::HATCH_FLIER_4}) {
        BITMAP* o = bitmap(other);
        for (int y = 0; y < o->h; y++)
            for (int x = 0; x < o->w; x++)
                if (opaque(o, x, y))
                    taken.insert(o->line[y][x]);
    }
    int shared = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            shared += opaque(b, x, y) && taken.count(b->line[y][x]);
    EXPECT_LE(shared * 10, opaque_count(b)) << shared << " pixels in colours of others";
}

INSTANTIATE_TEST_SUITE_P(BothPictures, OptionPicture,
                         ::testing::Values(Picture{obj::OPTION_A, "option_a"},
                                           Picture{obj::OPTION_B, "option_b"}),
                         case_names::by_name);

// The label band of a bar cell: its commonest colour is the face; the label is the colour, of
// at least a few pixels, that stands furthest from it in brightness.
int label_contrast(BITMAP* b, int cell) {
    const int x0 = 100 * cell + 3;
    const int x1 = 100 * cell + 96;
    std::map<int, int> counts;
    for (int y = 7; y < 15; y++)
        for (int x = x0; x <= x1; x++)
            counts[b->line[y][x]]++;
    int face = counts.begin()->first;
    for (const auto& [c, n] : counts)
        if (n > counts[face])
            face = c;
    int contrast = 0;
    for (const auto& [c, n] : counts)
        if (n >= 15)
            contrast = std::max(contrast, std::abs(brightness(c) - brightness(face)));
    return contrast;
}

TEST_F(Art, EveryBarLookHasReadableLabels) {
    for (int index : {obj::HUD_PANEL, obj::BAR_TAKEN, obj::BAR_AT_LIMIT, obj::BAR_BUYABLE}) {
        for (int cell = 1; cell <= 6; cell++)
            EXPECT_GE(label_contrast(bitmap(index), cell), 90)
                << "object " << index << " cell " << cell;
    }
}

// The hue of a sprite's coloured pixels, averaged round the colour wheel.
double mean_hue(BITMAP* b) {
    double sx = 0, sy = 0;
    for (int y = 0; y < b->h; y++) {
        for (int x = 0; x < b->w; x++) {
            if (!opaque(b, x, y) || saturation(b->line[y][x]) < 0.4)
                continue;
            sx += std::cos(hue_degrees(b->line[y][x]) * M_PI / 180.0);
            sy += std::sin(hue_degrees(b->line[y][x]) * M_PI / 180.0);
        }
    }
    return std::atan2(sy, sx) * 180.0 / M_PI;
}

double hue_gap(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d);
}

// The weak shield is the strong one worn down: the same hue, less of it.
TEST_F(Art, WeakShieldIsTheStrongOneWornDown) {
    const int pairs[][2] = {{obj::SHIELD_STRONG_A, obj::SHIELD_WEAK_A},
                            {obj::SHIELD_STRONG_B, obj::SHIELD_WEAK_B}};
    for (const auto& p : pairs) {
        BITMAP* strong = bitmap(p[0]);
        BITMAP* weak = bitmap(p[1]);
        EXPECT_LT(hue_gap(mean_hue(strong), mean_hue(weak)), 20.0) << "objects " << p[1];
        EXPECT_LT(opaque_count(weak), opaque_count(strong)) << "object " << p[1];
        EXPECT_LT(brightest(weak), brightest(strong)) << "object " << p[1];
    }
}

// The shot flies right, and the double's second shot flies it turned to climb: a white-hot
// core in its middle, so it points the way it flies either way, and a body tapering to both
// ends, its outer rows shorter.
TEST_F(Art, ShotHasAHotCoreAndTapers) {
    BITMAP* b = bitmap(obj::SHOT);
    ASSERT_GE(b->h, 3);
    int hottest_x = -1;
    int hottest = -1;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (opaque(b, x, y) && brightness(b->line[y][x]) > hottest) {
                hottest = brightness(b->line[y][x]);
                hottest_x = x;
            }
    EXPECT_GE(hottest, 240);
    EXPECT_LE(std::abs(2 * hottest_x + 1 - b->w), 2) << "the hottest pixel is not in the middle";
    EXPECT_FALSE(opaque(b, 0, 0) || opaque(b, b->w - 1, 0)) << "the ends do not taper";
    int widest = 0;
    for (int y = 0; y < b->h; y++)
        widest = std::max(widest, opaque_in_row(b, y));
    EXPECT_LE(2 * opaque_in_row(b, 0), widest);
    EXPECT_LE(2 * opaque_in_row(b, b->h - 1), widest);
}

// Twice the middle of a row's opaque run, or -1 for an empty row.
int doubled_centre(BITMAP* b, int y) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < b->w; x++) {
        if (opaque(b, x, y)) {
            last = x;
            if (first < 0)
                first = x;
        }
    }
    return first < 0 ? -1 : first + last;
}

// The palette search picks, for a star's folded components, the entry it picks for the
// components as drawn, on the game's own palette: draws small enough that 200 + 50 x draw
// still fits an int can be handed to it unfolded.
TEST_F(Art, StarColoursAreThoseOfTheUnfoldedComponents) {
    select_palette(static_cast<const RGB*>(data[obj::PALETTE].dat));
    constexpr int LARGEST_UNFOLDED_DRAW = (INT_MAX - 200) / 50;
    int compared = 0, differing = 0;
    for (int n = 0; n < 3000; ++n) {
        const int b = n < 1000 ? n : LARGEST_UNFOLDED_DRAW - n * 9973;
        const int g = (b * 7 + 3) % 1024;
        const int r = n % 2 == 0 ? b / 3 : LARGEST_UNFOLDED_DRAW - n;
        const int folded = makecol8(star_component(r), star_component(g), star_component(b));
        const int unfolded = makecol8(200 + 50 * r, 200 + 50 * g, 200 + 50 * b);
        differing += folded != unfolded;
        ++compared;
    }
    EXPECT_EQ(differing, 0) << "of " << compared;
}

// The pieces stack into one column, so every row of every piece is centred on the shaft.
TEST_F(Art, ColumnPiecesAreCentredOnTheShaft) {
    const int shaft = doubled_centre(bitmap(obj::COLUMN_MIDDLE), 0);
    for (int index : {obj::COLUMN_TOP, obj::COLUMN_MIDDLE, obj::COLUMN_BASE}) {
        BITMAP* b = bitmap(index);
        for (int y = 0; y < b->h; y++)
            EXPECT_EQ(doubled_centre(b, y), shaft) << "object " << index << " row " << y;
    }
}

// The boss's exhaust glows at its back, the right: they must end inside the picture.
TEST_F(Art, BossExhaustEndsInsideItsPicture) {
    BITMAP* b = bitmap(obj::BOSS);
    for (int y = 0; y < b->h; y++)
        EXPECT_FALSE(opaque(b, b->w - 1, y)) << "row " << y;
}

// Below the horizon the near rock rises from the bottom edge in one piece in every column:
// anything drawn across it, such as the ship's wake, would break the run.
TEST_F(Art, AttractWakeLiesOnTheWaterNotTheRock) {
    BITMAP* b = bitmap(obj::ATTRACT_PICTURE);
    const auto rock = [](int c) { return c >= pal::CAVE && c <= pal::CAVE + 2; };
    for (int x = 0; x < b->w; x++) {
        int y = b->h - 1;
        while (y >= 0 && rock(b->line[y][x]))
            y--;
        for (int above = y; above > b->h * 2 / 3; above--)
            EXPECT_FALSE(rock(b->line[above][x]))
                << "rock above something else at x " << x << " y " << above;
    }
}

}  // namespace
