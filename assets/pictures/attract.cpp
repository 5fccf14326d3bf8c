// The attract-screen picture: the ship climbing over an alien sea under a ringed planet.
#include "letter_styles.h"
#include "lettering.h"
#include "palette_indexes.h"
#include "picture_kit.h"
#include "screens.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace pictures {

namespace {

// Splits the picture: sky() fills rows 0 to 195, the mountains stand on row 195, and sea() starts
// at row 196. The glow, star and mountain positions are derived from it, but the planet, moon,
// cliffs and ship have fixed coordinates and would have to be moved by hand.
constexpr int HORIZON_Y = 196;
constexpr int PLANET_X = 292;
constexpr int PLANET_Y = 86;
constexpr int PLANET_R = 54;
// Negative because y grows downwards on the bitmap, so the right end of the rings is the raised
// one.
constexpr double RING_TILT = -0.21;  // radians, the rings' lean against the horizon
constexpr double PI = 3.14159265358979;

// Light comes from the upper left and a little towards the viewer.
constexpr double LIGHT_X = -0.58;
constexpr double LIGHT_Y = -0.46;
// The three components form a vector of length close to 1, so its dot product with a unit surface
// normal can be used directly as brightness. Changing one component means rescaling the others.
constexpr double LIGHT_Z = 0.67;

constexpr Ramp NIGHT_SKY = {pal::NIGHT, 16};
constexpr Ramp DUSK_GLOW = {pal::DUSK, 9};
constexpr Ramp PLANET = {pal::AMBER, 8};
constexpr Ramp RINGS = {pal::GREY + 2, 6};
constexpr Ramp SEA = {pal::SEA, 8};
constexpr Ramp FAR_ROCK = {pal::CAVE + 1, 3};

// The picture's own generator, so the scene is the same on every build.
class Scatter {
  public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    int next(int range) {
        // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on.
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped. The result runs from 0 to range - 1, and range must be above zero because it is
        // the divisor.
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(range));
    }

  private:
    std::uint32_t state_;
};

// Turns a brightness from 0 to 1 into a dither position counted in sixteenths of a shade. For the
// eight shades of PLANET the top is 127, so 0.5 gives 63. Nothing is clamped here, so callers
// choose their weights to fit the range.
int scaled(double fraction, Ramp ramp) {
    return static_cast<int>(fraction * (ramp.shades * 16 - 1));
}

void sky(BITMAP* bmp) {
    // The glow starts at row 150, and the two gradients meet there without a gap, since the first
    // ends at row 149.
    int glow_top = HORIZON_Y - 46;
    dithered_gradient(bmp, 0, 0, bmp->w - 1, glow_top - 1, NIGHT_SKY);
    dithered_gradient(bmp, 0, glow_top, bmp->w - 1, HORIZON_Y - 1, DUSK_GLOW);
}

void stars(BITMAP* bmp) {
    // Every draw advances the one state, so adding, removing or reordering a call to next() moves
    // all the stars after it.
    Scatter scatter(1987);
    for (int k = 0; k < 260; ++k) {
        int x = scatter.next(bmp->w);
        // Rows 0 to 145, which keeps the small stars above the dusk glow that starts at row 150.
        int y = scatter.next(HORIZON_Y - 50);
        // Every third star takes one of 32 entries from HUE on, and the others take greys 3 to 7.
        // Both branches draw exactly one number, so the choice does not shift the sequence.
        int colour = k % 3 == 0 ? pal::HUE + scatter.next(32) : pal::GREY + 3 + scatter.next(5);
        putpixel(bmp, x, y, colour);
    }
    for (int k = 0; k < 9; ++k) {
        int x = scatter.next(bmp->w);
        // Centres fall on rows 6 to 111, so the two-pixel arms stay inside the top edge. At the
        // sides the bitmap's clipping trims them.
        int y = 6 + scatter.next(HORIZON_Y - 90);
        hline(bmp, x - 2, y, x + 2, pal::ENERGY + 5);
        vline(bmp, x, y - 2, y + 2, pal::ENERGY + 5);
        putpixel(bmp, x, y, pal::WHITE);
    }
}

// Ring space: u along the rings' long axis, v across it (positive towards the viewer).
void ring_coordinates(int x, int y, double* u, double* v) {
    // Rotates the offset from the planet's centre by the tilt. A point 100 right and 21 up gives u
    // of about 102 and v of about 0.3, so it lies almost on the long axis.
    double dx = x - PLANET_X;
    double dy = y - PLANET_Y;
    *u = dx * std::cos(RING_TILT) + dy * std::sin(RING_TILT);
    *v = -dx * std::sin(RING_TILT) + dy * std::cos(RING_TILT);
}

// The rings' colour at (x, y), or -1 where there is no ring; `front` picks the near half.
int ring_colour(int x, int y, bool front) {
    double u = 0;
    double v = 0;
    ring_coordinates(x, y, &u, &v);
    // Points with v of exactly 0 belong to the far half, so the two passes of rings() never paint
    // the same pixel.
    if ((v > 0) != front) {
        return -1;
    }
    // An elliptical radius that is 1 on the outer edge, 104 pixels along the rings and 21 across.
    // The inner edge at 0.66 lies about 69 pixels out on the long axis, clear of the planet's 54,
    // and the range 0.83 to 0.86 is left open as a dark gap.
    double t = std::sqrt((u / 104.0) * (u / 104.0) + (v / 21.0) * (v / 21.0));
    if (t > 1.0 || t < 0.66 || (t > 0.83 && t < 0.86)) {
        return -1;
    }
    double bands = 0.5 + 0.5 * std::sin(t * 70.0);
    // The far half is dimmer. With the bands running from 0 to 1, the near half gets brightness
    // 0.41 to 0.75 and the far half about 0.25 to 0.45.
    double lit = front ? 0.75 : 0.45;
    return dithered_shade(RINGS, scaled(lit * (0.55 + 0.45 * bands), RINGS), x, y);
}

// Scans a box round the tilted ellipse, which reaches about 102 pixels sideways and 30 up and
// down. A tilt beyond roughly 0.34 radians would pass the 40-row limit and cut the ring ends off.
void rings(BITMAP* bmp, bool front) {
    for (int y = PLANET_Y - 40; y <= PLANET_Y + 40; ++y) {
        for (int x = PLANET_X - 108; x <= PLANET_X + 108; ++x) {
            int colour = ring_colour(x, y, front);
            if (colour >= 0) {
                putpixel(bmp, x, y, colour);
            }
        }
    }
}

void planet(BITMAP* bmp) {
    for (int y = -PLANET_R; y <= PLANET_R; ++y) {
        for (int x = -PLANET_R; x <= PLANET_R; ++x) {
            double dx = static_cast<double>(x) / PLANET_R;
            double dy = static_cast<double>(y) / PLANET_R;
            double d2 = dx * dx + dy * dy;
            if (d2 > 1.0) {
                continue;
            }
            // Treats the disc as a unit sphere seen straight on: dx, dy and this dz form the
            // surface normal. The d2 test above keeps the square root's argument from going
            // negative.
            double dz = std::sqrt(1.0 - d2);
            double lit = LIGHT_X * dx + LIGHT_Y * dy + LIGHT_Z * dz;
            // The inner sine bends the cloud bands, so they do not run as straight rows.
            double bands = std::sin(dy * 11.0 + 0.8 * std::sin(dx * 4.0 + dy * 6.0));
            // The weights add up to 0.98, which keeps the brightest point below the top of the
            // ramp. The 0.08 keeps the night side from being uniformly black.
            double value = 0.08 + 0.8 * (lit > 0 ? lit : 0) + 0.1 * bands;
            int colour = dithered_shade(PLANET, scaled(value, PLANET), x, y);
            // d2 above 0.86 starts about 50 pixels from the centre, so the haze is some four
            // pixels wide, and the test on lit leaves it off the shadowed side.
            if (d2 > 0.86 && lit > 0.2) {
                colour = pal::DUSK + 13;  // the sunlit haze on the rim
            }
            putpixel(bmp, PLANET_X + x, PLANET_Y + y, colour);
        }
    }
}

// A soft halo round the planet, blended over the sky through the palette's own colours.
void halo(BITMAP* bmp, const RGB* palette) {
    COLOR_MAP blend;
    // The three 72s are solidities out of 255, so one pass mixes in about 28 percent of the
    // drawing colour. The table depends on the palette, which is why attract_picture() needs one.
    create_trans_table(&blend, palette, 72, 72, 72, nullptr);
    COLOR_MAP* previous = color_map;
    color_map = &blend;
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    // Fills discs of radius 61, 59, 57 and 55 over one another. The outermost ring is blended once
    // and the pixels inside 55 four times, so the glow strengthens towards the planet, which later
    // covers the middle.
    for (int r = PLANET_R + 7; r > PLANET_R; r -= 2) {
        circlefill(bmp, PLANET_X, PLANET_Y, r, pal::DUSK + 6);
    }
    drawing_mode(DRAW_MODE_SOLID, nullptr, 0, 0);
    // blend lives on this function's stack, so the global pointer must be put back before
    // returning or it would dangle. The drawing mode goes back to solid, whatever it was before.
    color_map = previous;
}

void moon(BITMAP* bmp) {
    constexpr int cx = 176;
    constexpr int cy = 118;
    constexpr int r = 9;
    Ramp grey = {pal::GREY, 8};
    for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
            double dx = static_cast<double>(x) / r;
            double dy = static_cast<double>(y) / r;
            double d2 = dx * dx + dy * dy;
            if (d2 <= 1.0) {
                // Lit like the planet but without a base brightness, so the side turned away drops
                // to the darkest grey.
                double lit = LIGHT_X * dx + LIGHT_Y * dy + LIGHT_Z * std::sqrt(1.0 - d2);
                putpixel(bmp, cx + x, cy + y,
                         dithered_shade(grey, scaled(lit > 0 ? lit : 0, grey), x, y));
            }
        }
    }
}

// Height of a mountain range above the horizon at column x.
int range_height(int x, double base, double scale, double phase) {
    // The bracket lies between about -0.93 and 1.15, so base 20 and scale 26 give at most 49 rows.
    // The result can be negative where the range dips below the horizon.
    double h =
        base + scale * (0.55 * std::sin(x * 0.021 + phase) + 0.3 * std::sin(x * 0.057 + 2 * phase) +
                        0.22 * std::fabs(std::sin(x * 0.13 + phase)) + 0.08 * std::sin(x * 0.41));
    return static_cast<int>(h);
}

void mountains(BITMAP* bmp, double base, double scale, double phase, Ramp rock, int rim) {
    for (int x = 0; x < bmp->w; ++x) {
        int top = HORIZON_Y - range_height(x, base, scale, phase);
        // A slope that rises to the right faces left, where the light comes from.
        bool facing_light =
            range_height(x + 1, base, scale, phase) > range_height(x - 1, base, scale, phase);
        for (int y = top; y < HORIZON_Y; ++y) {
            // Lit slopes get the ramp's top position near the crest. Elsewhere the rock lightens
            // by one shade per 40 rows of height: 20 rows up gives position 8, half a shade.
            int position =
                (y - top) < 3 && facing_light ? 16 * rock.shades - 1 : 16 * (HORIZON_Y - y) / 40;
            putpixel(bmp, x, y, dithered_shade(rock, position, x, y));
        }
        // Overwrites the top row of the rock. Where the height is zero or negative the loop above
        // paints nothing and this pixel falls on the water, so sea() has to be drawn afterwards to
        // cover it.
        putpixel(bmp, x, top, rim);
    }
}

void sea(BITMAP* bmp) {
    for (int y = HORIZON_Y; y < bmp->h; ++y) {
        // Runs from 0 at the horizon to just under 1 on the last row, and drives the darkening,
        // the reflection's width and its thinning.
        double near = static_cast<double>(y - HORIZON_Y) / (bmp->h - HORIZON_Y);
        for (int x = 0; x < bmp->w; ++x) {
            double ripple = std::sin(x * 0.11 + y * y * 0.013) * std::sin(x * 0.023 + y * 0.61);
            double value = 0.5 - 0.42 * near + 0.1 * ripple;
            int colour = dithered_shade(SEA, scaled(value, SEA), x, y);
            // the planet's broken reflection, widening towards the viewer
            double spread = PLANET_R * (0.3 + near * 0.8);
            double wave = std::sin(y * 1.9 + x * 0.09 + std::sin(x * 0.31) * 1.5);
            // The threshold on wave rises from 0.45 to 0.85, so the glints become sparser as the
            // reflection widens.
            if (std::fabs(x - PLANET_X) < spread * (0.8 + 0.2 * ripple) &&
                wave > 0.45 + near * 0.4) {
                colour = pal::AMBER + 6 - static_cast<int>(near * 4);
            } else if (y - HORIZON_Y < 10 && wave > 0.8) {
                colour = pal::DUSK + 8;  // the afterglow on the far water
            }
            putpixel(bmp, x, y, colour);
        }
    }
    // Drawn last, since the loop has already painted this row as water.
    hline(bmp, 0, HORIZON_Y, bmp->w - 1, pal::DUSK + 12);
}

// The cliffs at the near shore, dark against the water.
void shore(BITMAP* bmp) {
    // Corners are x, y pairs in picture pixels, and edged_polygon() takes the number of corners,
    // hence half the size.
    std::vector<int> left = {0, 299, 0, 236, 18, 228, 34, 240, 52, 246, 70, 262, 96, 276, 120, 299};
    edged_polygon(bmp, left.data(), static_cast<int>(left.size() / 2), pal::CAVE, pal::CAVE + 2);
    std::vector<int> right = {399, 299, 399, 250, 380, 244, 360, 258, 336, 270, 318, 299};
    edged_polygon(bmp, right.data(), static_cast<int>(right.size() / 2), pal::CAVE, pal::CAVE + 2);
    // a beacon spire on the left cliff
    std::vector<int> spire = {22, 232, 26, 196, 30, 232};
    edged_polygon(bmp, spire.data(), 3, pal::STEEL + 1, pal::STEEL + 4);
    circlefill(bmp, 26, 195, 2, pal::RED + 6);
    putpixel(bmp, 26, 195, pal::WHITE);
}

// The ship's outline in its own 32 by 16 model, placed, scaled and turned onto the picture.
struct Placement {
    double x;
    double y;
    double scale;
    double angle;
};

// Over the open water between the cliffs, so that the wake, which runs back WAKE_LENGTH
// pixels, trails on the sea and never over the near rock.
constexpr Placement SHIP_AT = {262, 224, 3.4, -0.17};
constexpr int WAKE_LENGTH = 104;

// Maps model points to pixels: model point (16, 8.5) lands on the placement's x and y, and the
// rest is scaled and then turned about it. For SHIP_AT the nose at (31.9, 8.8) comes out at (315,
// 216). The list must hold whole x, y pairs, as two values are read per step.
std::vector<int> placed(const std::vector<double>& model, const Placement& at) {
    std::vector<int> points;
    double c = std::cos(at.angle);
    double s = std::sin(at.angle);
    for (size_t i = 0; i < model.size(); i += 2) {
        double mx = (model[i] - 16.0) * at.scale;
        double my = (model[i + 1] - 8.5) * at.scale;
        points.push_back(static_cast<int>(std::lround(at.x + mx * c - my * s)));
        points.push_back(static_cast<int>(std::lround(at.y + mx * s + my * c)));
    }
    return points;
}

void ship_part(BITMAP* bmp, const std::vector<double>& model, const Placement& at, int fill) {
    std::vector<int> points = placed(model, at);
    edged_polygon(bmp, points.data(), static_cast<int>(points.size() / 2), fill, pal::OUTLINE);
}

void ship_fill(BITMAP* bmp, const std::vector<double>& model, const Placement& at, int fill) {
    std::vector<int> points = placed(model, at);
    polygon(bmp, static_cast<int>(points.size() / 2), points.data(), fill);
}

void exhaust(BITMAP* bmp, const Placement& at) {
    Scatter scatter(64);
    std::vector<int> tail = placed({3, 8.5}, at);
    double c = std::cos(at.angle);
    double s = std::sin(at.angle);
    for (int k = 0; k < 40; ++k) {
        // Streaks start 6 to 109 pixels behind the tail and add their own 4 to 17, so the wake can
        // reach about 126 pixels back.
        double back = 6 + scatter.next(WAKE_LENGTH);
        double side = scatter.next(13) - 6;
        // Steps back along the ship's axis and sideways across it. The 0.6 narrows the sideways
        // spread to 3.6 pixels either way.
        int x = tail[0] - static_cast<int>(back * c - side * s * 0.6);
        int y = tail[1] - static_cast<int>(back * s + side * c * 0.6);
        int length = 4 + scatter.next(14);
        int colour = back < 50 ? pal::FIRE + 5 : pal::ENERGY + 3 + scatter.next(3);
        line(bmp, x, y, x - static_cast<int>(length * c), y - static_cast<int>(length * s), colour);
    }
    std::vector<double> flame = {3.5, 6.6, -7, 8.5, 3.5, 10.4};
    ship_fill(bmp, flame, at, pal::FIRE + 5);
    std::vector<double> core = {3.5, 7.6, -2.5, 8.5, 3.5, 9.4};
    ship_fill(bmp, core, at, pal::FIRE + 7);
}

// Paints from back to front, so the order of the calls is the layering. The exhaust comes first so
// that the engine block covers the flame's blunt end, and the main hull then hides the foot of the
// fin. Parts get an outline, while plain fills add light and shadow inside them.
void ship(BITMAP* bmp, const Placement& at) {
    exhaust(bmp, at);
    ship_part(bmp, {2.5, 6, 7, 6, 7, 11, 2.5, 11}, at, pal::STEEL + 3);
    ship_part(bmp, {5, 6.5, 12.5, 6.5, 9.5, 1.5, 6, 1.5}, at, pal::HULL + 4);
    ship_fill(bmp, {6, 6.2, 9, 6.2, 7.2, 2.6, 6.5, 2.6}, at, pal::HULL + 6);
    ship_part(bmp, {5, 5.5, 13, 4.4, 20, 4.2, 26, 6, 31.9, 8.8, 26, 10.6, 16, 11.5, 5, 11.5}, at,
              pal::HULL + 5);
    ship_fill(bmp, {5.6, 6.0, 13, 5.0, 20, 4.8, 25.5, 6.5, 29.5, 8.2, 5.6, 7.6}, at, pal::HULL + 7);
    ship_fill(bmp, {5.6, 9.9, 29, 9.6, 26, 10.4, 16, 11.1, 5.6, 11.1}, at, pal::HULL + 3);
    ship_fill(bmp, {8, 8.3, 25, 8.3, 30.5, 9.0, 25, 9.6, 8, 9.6}, at, pal::RED + 5);
    ship_part(bmp, {8, 10.5, 19.5, 10.5, 13.2, 15.4, 6, 15.4}, at, pal::HULL + 3);
    ship_fill(bmp, {17.4, 10.9, 19.2, 10.9, 13.3, 15.0, 11.6, 15.0}, at, pal::RED + 4);
    ship_part(bmp, {15.8, 5.8, 18, 4.0, 22, 3.6, 24.8, 5.0, 23, 6.8, 17, 7.0}, at, pal::ENERGY + 3);
    ship_fill(bmp, {17.8, 4.9, 20.5, 4.1, 22.5, 4.3, 19.5, 5.3}, at, pal::ENERGY + 7);
}

void logo(BITMAP* bmp) {
    BITMAP* mask = logo_mask("VEXILOR", 5, 20);
    paint_lettering(bmp, mask, 12, 12, CHROME_LETTERS);
    destroy_bitmap(mask);
}

}  // namespace

// Builds the scene from the farthest layer to the nearest. The halo blends with sky and stars
// already in place, the planet goes between the far and near halves of the rings, and the sea
// trims the mountains' feet. The caller owns the returned bitmap.
BITMAP* attract_picture(const RGB* palette) {
    BITMAP* bmp = create_bitmap_ex(8, ATTRACT_W, ATTRACT_H);
    sky(bmp);
    stars(bmp);
    halo(bmp, palette);
    rings(bmp, false);
    planet(bmp);
    rings(bmp, true);
    moon(bmp);
    mountains(bmp, 20, 26, 1.0, FAR_ROCK, pal::CAVE + 5);
    mountains(bmp, 6, 14, 4.0, {pal::CAVE, 3}, pal::CAVE + 4);
    sea(bmp);
    shore(bmp);
    ship(bmp, SHIP_AT);
    logo(bmp);
    return bmp;
}

}  // namespace pictures
