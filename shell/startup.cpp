// Setting up and shutting down the library, the screen, the sound and the timers.
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/datafile_load.h"
#include "platform/controls.h"
#include "platform/focus_loss.h"
#include "platform/lost_display.h"
#include "platform/platform.h"
#include "platform/screen_scale.h"
#include "platform/settings.h"
#include "platform/stop_signals.h"
#include "shell/command_line.h"
#include "shell/sound_config.h"
#include "shell/window_identity.h"
#include "ticks/ticks.h"

namespace {

constexpr const char* DATAFILE_NAME = "vexilor.dat";

// Sound is optional: after one message, take the best set of drivers that installs. Patches
// DIGMID would hang on leave the music out from the start.
void install_sound_with_fallbacks() {
    for (const std::string& line : replace_absurd_sound_settings())
        std::fprintf(stderr, "%s\n", line.c_str());
    const std::string patches_line = unreadable_patches_line();
    if (!patches_line.empty())
        std::fprintf(stderr, "%s\n", patches_line.c_str());
    const int midi = patches_line.empty() ? MIDI_AUTODETECT : MIDI_NONE;
    if (install_sound(DIGI_AUTODETECT, midi, nullptr) == 0)
        return;
    // A stopping signal closes the box, and the title then ends the game at once.
    if (!stop_signal) {
        begin_message_box();
        allegro_message(
            "Error al inicializar la tarjeta de sonido.\nSe va a cargar el juego sin audio.\n%s\n",
            allegro_error);
        end_message_box();
    }
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0)
        return;
    if (install_sound(DIGI_NONE, midi, nullptr) == 0)
        return;
    install_sound(DIGI_NONE, MIDI_NONE, nullptr);
}

// The mode asked for: the default start keeps its old words, though allegro.cfg may ask for a
// window.
const char* mode_failure_text(int graphics_card) {
    return graphics_card == GFX_AUTODETECT_WINDOWED
               ? "Error al inicializar el modo grafico (800x600x8 en ventana)"
               : "Error al inicializar el modo grafico (800x600x8 Fullscreen)";
}

// Which display the X libraries were asked to open, as they read DISPLAY.
std::string unopened_display() {
    const char* name = std::getenv("DISPLAY");
    if (!name)
        return "no hay pantalla: DISPLAY no esta definida";
    if (!*name)
        return "no hay pantalla: DISPLAY esta vacia";
    return "no se pudo abrir la pantalla " + printable(name);
}

// With no display there is no box to show it in.
void report_display_failure(int graphics_card) {
    std::fprintf(stderr, "%s\n%s\n\n", mode_failure_text(graphics_card),
                 unopened_display().c_str());
}

// Whether the card asks for the whole display: by itself, or as allegro.cfg's gfx_card names
// it, and with nothing named, as the game always started.
bool full_screen(int graphics_card) {
    if (graphics_card == GFX_AUTODETECT)
        graphics_card = get_config_id("graphics", "gfx_card", GFX_AUTODETECT);
    return graphics_card != GFX_AUTODETECT_WINDOWED && graphics_card != GFX_XWINDOWS &&
           graphics_card != GFX_XDGA;
}

struct ScreenMode {
    int w;
    int h;
    int scale;
};

// A scale of more than 1 (or 0) plays in a window that size, or in full screen at the
// desktop's own resolution, so that the display never switches modes; either way no larger
// than the desktop holds.
ScreenMode scaled_mode(int graphics_card, int asked) {
    if (asked == NATIVE_SCALE)
        return {GAME_WIDTH, GAME_HEIGHT, NATIVE_SCALE};
    int desktop_w = GAME_WIDTH * std::max(asked, NATIVE_SCALE);
    int desktop_h = GAME_HEIGHT * std::max(asked, NATIVE_SCALE);
    get_desktop_resolution(&desktop_w, &desktop_h);
    const ScaleChoice choice = choose_scale(asked, desktop_w, desktop_h);
    if (choice.too_large)
        std::fprintf(stderr, "vexilor: la escala %d no cabe en el escritorio de %dx%d; se usa %d\n",
                     asked, desktop_w, desktop_h, choice.scale);
    if (full_screen(graphics_card))
        return {desktop_w, desktop_h, choice.scale};
    return {GAME_WIDTH * choice.scale, GAME_HEIGHT * choice.scale, choice.scale};
}

bool set_screen_mode(int graphics_card, int scale) {
    set_color_depth(8);
    const ScreenMode mode = scaled_mode(graphics_card, scale);
    if (set_gfx_mode(graphics_card, mode.w, mode.h, 0, 0) == 0) {
        // Without a scale the frame is blitted as it always was.
        if (scale != NATIVE_SCALE)
            platform::set_screen_scale(mode.scale);
        return true;
    }
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    allegro_message("%s\n%s\n\n", mode_failure_text(graphics_card), allegro_error);
    return false;
}

// A screen smaller than the game crops the menu and the HUD, full screen or in a window; the
// game goes on, but the player is told why.
void warn_of_a_small_screen() {
    int width = 0;
    int height = 0;
    if (get_desktop_resolution(&width, &height) != 0)
        return;
    if (width >= GAME_WIDTH && height >= GAME_HEIGHT)
        return;
    std::fprintf(stderr,
                 "vexilor: la pantalla es de %dx%d, menor que los %dx%d del juego; se vera "
                 "cortada\n",
                 width, height, GAME_WIDTH, GAME_HEIGHT);
}

}  // namespace

DATAFILE* init_game(int graphics_card, std::optional<int> scale) {
    note_ignored_stop_signals();
    identify_window();
    // With no display to talk to there is no system driver, and every later install would
    // crash; the screen mode is what failed, so say that, and which display it was.
    if (allegro_init() != 0) {
        report_display_failure(graphics_card);
        return nullptr;
    }
    // The library's own handlers would shut it down from inside a frame.
    catch_stop_signals();
    end_at_once_when_display_lost();
    install_keyboard();
    install_mouse();
    install_timer();
    // A pad is optional and silent: with none, or a driver that fails, num_joysticks stays 0
    // and the keyboard alone plays.
    install_joystick(JOY_TYPE_AUTODETECT);
    for (const std::string& line : load_settings())
        std::fprintf(stderr, "%s\n", line.c_str());
    for (const std::string& line : use_control_settings())
        std::fprintf(stderr, "%s\n", line.c_str());
    install_sound_with_fallbacks();
    if (!set_screen_mode(graphics_card, scale.value_or(setting("scale"))))
        return nullptr;
    warn_of_a_small_screen();
    set_display_switch_mode(SWITCH_BACKAMNESIA);
    if (setting("focus_pause"))
        set_display_switch_callback(SWITCH_OUT, note_focus_lost);
    install_start_tickers();
    const datafile_load::Loaded loaded = datafile_load::load(DATAFILE_NAME);
    if (!loaded.data) {
        // One line on the terminal, no dialog: the player learns which file and why.
        const std::string line = datafile_load::refusal_line(DATAFILE_NAME, loaded.refusal);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    return loaded.data;
}

void close_game(DATAFILE* datafile) {
    remove_all_tickers();
    remove_sound();
    unload_datafile(datafile);
}
