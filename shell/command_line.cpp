// What the command line asks of this start: play (in which screen), print the help or the
// version, or refuse an argument the game does not know.
#include "shell/command_line.h"

#include <allegro.h>

#include <string_view>

namespace {

// An argument goes back to the terminal; its control bytes must not reach it.
std::string printable(std::string_view argument) {
    std::string shown;
    for (const char c : argument) {
        // Plain char may be signed, and then a UTF-8 byte such as 0xC3 would be negative and count
        // as below 0x20. Read as unsigned it is 195 and passes through, so accented text survives.
        const auto byte = static_cast<unsigned char>(c);
        // One '?' stands for each control byte, so the length is kept: an argument of a, newline,
        // b is shown as a?b.
        shown += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    return shown;
}

// A leading dash picks the wording for an unknown option; anything else, an empty argument
// included, is told that the game takes no arguments. The line has no newline at its end, since
// answer() in main.cpp adds it.
std::string refusal_line(std::string_view argument) {
    if (argument.starts_with("-"))
        return "vexilor: opcion desconocida: " + printable(argument) +
               " (vexilor --help muestra las que hay)";
    return "vexilor: el juego no toma argumentos: " + printable(argument) +
           " (vexilor --help muestra sus opciones)";
}

}  // namespace

CommandLine read_command_line(int argc, const char* const argv[]) {
    CommandLine line{CommandLine::Action::PLAY, GFX_AUTODETECT, ""};
    // Counting starts at 1 because argv[0] is the program's name; with no arguments the loop is
    // skipped and the defaults above stand.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--window") {
            // No return here, so a later --fullscreen still replaces this choice, and a later
            // unknown argument is still refused.
            line.graphics_card = GFX_AUTODETECT_WINDOWED;
        } else if (argument == "--fullscreen") {
            line.graphics_card = GFX_AUTODETECT_FULLSCREEN;
        } else if (argument == "--help") {
            line.action = CommandLine::Action::HELP;
            // Returning at once leaves the rest unread: "--help --bogus" prints the help, while
            // "--bogus --help" is refused.
            return line;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::VERSION;
            return line;
        } else {
            line.action = CommandLine::Action::REFUSE;
            line.refusal = refusal_line(argument);
            return line;
        }
    }
    return line;
}

std::string command_line_help() {
    return "Uso: vexilor [--window | --fullscreen]\n"
           "Matamarcianos de scroll horizontal a 800x600 en 256 colores.\n"
           "Sin opciones se abre como diga gfx_card en allegro.cfg: a pantalla completa\n"
           "si no dice nada.\n"
           "\n"
           "  --window      juega en una ventana esta vez\n"
           "  --fullscreen  juega a pantalla completa esta vez\n"
           "  --help        muestra esta ayuda y termina\n"
           "  --version     muestra la version y termina\n"
           "\n"
           "Las teclas y los archivos: man 6 vexilor\n";
}

std::string command_line_version() {
    // The version is joined to its neighbours as adjacent string literals, so VEXILOR_VERSION has
    // to be defined as a quoted string.
    return "vexilor " VEXILOR_VERSION
           "\n"
           "Licencia GPL-2.0-or-later: GNU GPL, version 2 o posterior.\n"
           "Es software libre: puedes cambiarlo y darlo a otros. No tiene NINGUNA GARANTIA.\n";
}
