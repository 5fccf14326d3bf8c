// The title screen: logo slide and jingle, the mode menu, and the attract screen.
#include "shell/title_menu.h"

#include "data/indexes.h"
#include "data/objects.h"
#include "platform/controls.h"
#include "platform/frame_cap.h"
#include "platform/platform.h"
#include "platform/sound_effect.h"
#include "platform/stop_signals.h"
#include "platform/volumes.h"
#include "ticks/ticks.h"

namespace {

// wait_ticks rises every 5 ms, so 1500 is 7.5 seconds.
constexpr int INTRO_WAIT_TICKS = 1500;
constexpr int IDLE_TICKS_BEFORE_ATTRACT = 1500;
// Ticks of 5 ms: the cursor flips once more than 30 have passed, about every 155 ms or at the next
// frame after that.
constexpr int BLINK_TICKS = 30;

constexpr int MENU_LOGO_Y = 60;
constexpr int CREDIT_X = 175;
constexpr int CREDIT_Y = 205;
constexpr int VERSION_X = 715;
constexpr int VERSION_Y = 560;
constexpr const char* CREDIT_TEXT = "Vexilor 1 (The Remake) by the Vexilor team, 2026";
constexpr const char* VERSION_TEXT = "v " VEXILOR_VERSION;

// A press or a stopping signal cuts a waiting screen short.
bool cut_short() {
    // Only looks: the press stays waiting, so every screen that ends this way has to read it
    // before the next one starts, or that one would be cut short too.
    return press_waiting() || stop_signal;
}

// Slides the logo up onto blue, a pixel for each tick, at any frame rate; a waiting key stops
// it where it is.
void slide_logo(BITMAP* buffer, BITMAP* logo, int x, int target_y) {
    int y = platform::screen_h();
    while (y != target_y && !cut_short()) {
        clear_to_color(buffer, makecol8(0, 0, 255));
        // Only the ticks taken are taken away: one that lands in between counts next frame.
        const std::int32_t step = anim_ticks;
        anim_ticks.raise(-step);
        y -= step;
        if (y < target_y)
            y = target_y;
        draw_sprite(buffer, logo, x, y);
        show_frame(buffer);
    }
}

void run_intro(BITMAP* buffer, DATAFILE* datafile) {
    // Presses left from before would make cut_short() true at once and skip the whole intro.
    clear_presses();
    platform::set_volume(FULL_EFFECTS_VOLUME, FULL_MUSIC_VOLUME);
    anim_ticks = 0;
    wait_ticks = 0;

    BITMAP* logo = bitmap_object(datafile, obj::TITLE_LOGO);
    const int x = platform::screen_w() / 2 - logo->w / 2;
    // Puts the logo's lower edge on the middle line of the screen, at 300 of 600; the second
    // picture is drawn from there down.
    const int target_y = platform::screen_h() / 2 - logo->h;
    slide_logo(buffer, logo, x, target_y);

    if (!cut_short()) {
        // The buffer still holds the last frame of the slide, so only this picture is added
        // beneath the logo.
        draw_sprite(buffer, bitmap_object(datafile, obj::TITLE_SUBPICTURE), x, target_y + logo->h);
        platform::present(buffer);
        play_effect(sample_object(datafile, obj::JINGLE_SOUND), EFFECT_VOLUME);
        anim_ticks = 0;
        // wait_ticks was zeroed before the slide, so the 7.5 seconds include the time the logo
        // took to rise. Nothing moves any more, so the loop rests without drawing.
        while (!cut_short() && wait_ticks < INTRO_WAIT_TICKS)
            rest_until_next_frame();
    }
    // The key that cut the intro short must not act in the menu.
    if (press_waiting())
        read_press();
}

void draw_menu(BITMAP* buffer, DATAFILE* datafile, int selected, bool cursor_visible) {
    const int sw = platform::screen_w();
    const int sh = platform::screen_h();
    const int white = makecol8(255, 255, 255);
    BITMAP* menu_logo = bitmap_object(datafile, obj::MENU_LOGO);
    BITMAP* cursor = bitmap_object(datafile, obj::SHIP_LEVEL);
    // The cursor picture's height is also the spacing of the menu lines, so a picture of another
    // size moves the text with it.
    const int line_h = cursor->h;

    clear_to_color(buffer, makecol8(0, 0, 0));
    draw_sprite(buffer, menu_logo, sw / 2 - menu_logo->w / 2, MENU_LOGO_Y);
    textout_ex(buffer, font, CREDIT_TEXT, CREDIT_X, CREDIT_Y, white, 0);
    textout_ex(buffer, font, "1PLAYER", sw / 2 - 25, sh - 4 * line_h, white, 0);
    textout_ex(buffer, font, "2PLAYERS (no habilitado)", sw / 2 - 25, sh - 3 * line_h, white, 0);
    textout_ex(buffer, font, VERSION_TEXT, VERSION_X, VERSION_Y, white, 0);
    if (cursor_visible)
        draw_sprite(buffer, cursor, sw / 2 - 2 * cursor->w,
                    sh - (5 - selected) * line_h - line_h / 2);
    show_frame(buffer);
}

// Shows the attract picture with its music until a key, which is swallowed, or a stopping
// signal.
void run_attract(BITMAP* buffer, DATAFILE* datafile) {
    BITMAP* picture = bitmap_object(datafile, obj::ATTRACT_PICTURE);
    // FALSE means no looping: the tune plays once, and the picture stays on in silence if nobody
    // presses a key.
    platform::play_midi(midi_object(datafile, obj::ATTRACT_TUNE), FALSE);
    while (!cut_short()) {
        stretch_blit(picture, buffer, 0, 0, picture->w, picture->h, 0, 0, platform::screen_w(),
                     platform::screen_h());
        show_frame(buffer);
    }
    platform::stop_midi();
    // The loop may also have ended through a stopping signal, with no press to read.
    if (press_waiting())
        read_press();
    // Without this reset the menu would find its idle time still exceeded and come straight back
    // here.
    wait_ticks = 0;
    anim_ticks = 0;
}

// The menu until Space, or F12 or a stopping signal; returns the chosen line or MENU_QUIT.
int run_menu(BITMAP* buffer, DATAFILE* datafile) {
    int selected = MENU_ONE_PLAYER;
    bool cursor_visible = true;
    wait_ticks = 0;
    anim_ticks = 0;
    for (;;) {
        draw_menu(buffer, datafile, selected, cursor_visible);
        if (anim_ticks > BLINK_TICKS) {
            cursor_visible = !cursor_visible;
            anim_ticks = 0;
        }
        if (press_waiting()) {
            wait_ticks = 0;
            const int code = read_press();
            // A pad's push reads as the moved keys.
            if (code == KEY_UP || code == KEY_DOWN || code == control_key(Control::up) ||
                code == control_key(Control::down))
                selected = selected == MENU_ONE_PLAYER ? MENU_TWO_PLAYERS : MENU_ONE_PLAYER;
            else if (code == KEY_SPACE || code == control_key(Control::fire))
                return selected;
            else if (code == KEY_F12)
                return MENU_QUIT;
        }
        if (wait_ticks > IDLE_TICKS_BEFORE_ATTRACT)
            run_attract(buffer, datafile);
        if (stop_signal)
            return MENU_QUIT;
    }
}

}  // namespace

int title_menu(DATAFILE* datafile) {
    // The buffer belongs to this call: the intro and the menu both draw in it, and it is destroyed
    // below once both have returned.
    BITMAP* buffer = create_bitmap(platform::screen_w(), platform::screen_h());
    run_intro(buffer, datafile);
    const int result = run_menu(buffer, datafile);
    platform::stop_midi();
    destroy_bitmap(buffer);
    return result;
}
