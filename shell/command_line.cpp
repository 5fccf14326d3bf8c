// What the command line asks of this start: play (in which screen), print the help or the
// version, or refuse an argument the game does not know.
#include "shell/command_line.h"

#include <allegro.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/screen_scale.h"
#include "play/level_loop.h"
#include "stage/stage_script.h"

namespace {

// An empty argument does not start with a dash, so it gets the second message.
std::string refusal_line(std::string_view argument) {
    if (argument.starts_with("-"))
        return "vexilor: opcion desconocida: " + printable(argument) +
               " (vexilor --help muestra las que hay)";
    return "vexilor: el juego no toma argumentos: " + printable(argument) +
           " (vexilor --help muestra sus opciones)";
}

// Built from the same last_entry_time() that read_practice_second checks against, so the messages
// and the help cannot disagree with what is accepted.
std::string practice_range() {
    return "de 0 a " + std::to_string(last_entry_time());
}

// Digits alone, no sign, no space: a whole number from 0 to `max`.
std::optional<std::int32_t> whole_number(std::string_view value, std::int32_t max) {
    // The empty test is needed because all_of is true of no characters. The digit test keeps out
    // "-5", which from_chars would read as a number. Leading zeros pass: "007" is 7.
    if (value.empty() ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int32_t number = 0;
    const char* const end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    // A value too big for 32 bits, such as 99999999999, leaves `number` at 0 and only sets
    // `error`; without that test it would be taken as 0.
    if (error != std::errc{} || stop != end || number > max)
        return std::nullopt;
    return number;
}

std::string scale_range() {
    return "de " + std::to_string(LARGEST_SCALE) + " a " + std::to_string(MAX_SCALE);
}

// Works on its own copy of the line, so the options read before the refusal stay in the result
// beside it.
CommandLine refused(CommandLine line, std::string why) {
    line.action = CommandLine::Action::REFUSE;
    line.refusal = std::move(why);
    return line;
}

// `value` is the argument after --practice, nullptr when there is none; empty when taken,
// else the refusal.
std::string read_practice_second(const char* value, CommandLine* line) {
    if (!value)
        return "vexilor: --practice necesita el segundo de la etapa, " + practice_range() +
               " (vexilor --help muestra sus opciones)";
    // An empty value is not nullptr, so it is refused here and not above. So is another option in
    // the value's place: --practice --window complains of "--window" as a bad second.
    const std::optional<std::int32_t> second = whole_number(value, last_entry_time());
    if (!second)
        return "vexilor: --practice toma un segundo de la etapa " + practice_range() + ", no " +
               printable(value) + " (vexilor --help muestra sus opciones)";
    line->practice_second = *second;
    return "";
}

// `value` is the argument after --scale, nullptr when there is none; empty when taken, else
// the refusal.
std::string read_scale(const char* value, CommandLine* line) {
    if (!value)
        return "vexilor: --scale necesita la escala, " + scale_range() +
               " (vexilor --help muestra sus opciones)";
    // Only the upper limit is passed; the lower one is 0 because whole_number takes no sign.
    const std::optional<std::int32_t> scale = whole_number(value, MAX_SCALE);
    if (!scale)
        return "vexilor: --scale toma una escala " + scale_range() + ", no " + printable(value) +
               " (vexilor --help muestra sus opciones)";
    line->scale = *scale;
    return "";
}

// The file an option names: the next argument, which must be there and not be empty.
bool take_file(int argc, const char* const argv[], int* i, std::string* file,
               std::string* missing) {
    // Kept before *i moves, so that one function can name either --record or --replay in its
    // message.
    const std::string_view option = argv[*i];
    // The bound is tested first because argv[argc] is null and must not be dereferenced. A name
    // that looks like an option is accepted: --record --demo records into a file called "--demo".
    if (*i + 1 >= argc || !*argv[*i + 1]) {
        *missing = "vexilor: " + printable(option) +
                   " necesita el nombre de un archivo (vexilor --help muestra sus opciones)";
        return false;
    }
    *file = argv[++*i];
    return true;
}

// What the options given together cannot mean.
std::string clash(const CommandLine& line) {
    // --demo fills replay_path too, so these tests cover it without a case of its own. Giving both
    // --replay and --demo is no clash: the later one sets the path.
    if (!line.record_path.empty() && !line.replay_path.empty())
        return "vexilor: una partida no se graba mientras se repite otra (--record con --replay "
               "o --demo; vexilor --help muestra sus opciones)";
    // Compared with NO_PRACTICE and not with zero, since 0 is a second that can be asked for.
    if (!line.replay_path.empty() && line.practice_second != NO_PRACTICE)
        return "vexilor: una repeticion empieza en el segundo en que se grabo (--practice con "
               "--replay o --demo; vexilor --help muestra sus opciones)";
    return "";
}

}  // namespace

// The same macro goes into command_line_version's text, so the two agree.
const char* game_version() {
    return VEXILOR_VERSION;
}

CommandLine read_command_line(int argc, const char* const argv[]) {
    // The values go by position and must follow the order of CommandLine's fields. They are what a
    // start without options gets.
    CommandLine line{CommandLine::Action::PLAY, GFX_AUTODETECT, NO_PRACTICE, "", "", "", {}};
    // Starts at 1 to pass over the program's name. The first bad argument ends the reading; an
    // option given twice keeps its later value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string missing;
        if (argument == "--record" || argument == "--replay") {
            std::string* file = argument == "--record" ? &line.record_path : &line.replay_path;
            if (!take_file(argc, argv, &i, file, &missing))
                return refused(line, missing);
        } else if (argument == "--demo") {
            line.replay_path = DEMO_REPLAY;
        } else if (argument == "--practice") {
            // `i` moves only when a value is there, so the value is not read again as an argument
            // and `i` stays below argc.
            const std::string refusal =
                read_practice_second(i + 1 < argc ? argv[++i] : nullptr, &line);
            if (!refusal.empty())
                return refused(line, refusal);
        } else if (argument == "--scale") {
            const std::string refusal = read_scale(i + 1 < argc ? argv[++i] : nullptr, &line);
            if (!refusal.empty())
                return refused(line, refusal);
        } else if (argument == "--window") {
            // Both screen options write the same field, so with --window --fullscreen the last one
            // wins.
            line.graphics_card = GFX_AUTODETECT_WINDOWED;
        } else if (argument == "--fullscreen") {
            line.graphics_card = GFX_AUTODETECT_FULLSCREEN;
        } else if (argument == "--help") {
            // Returns at once, so later arguments are not looked at and clash() is not asked:
            // --help --foo shows the help, while --foo --help is refused.
            line.action = CommandLine::Action::HELP;
            return line;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::VERSION;
            return line;
        } else {
            return refused(line, refusal_line(argument));
        }
    }
    // Checked after the loop, when all the options are known, so their order on the command line
    // makes no difference.
    const std::string why = clash(line);
    return why.empty() ? line : refused(line, why);
}

std::string command_line_help() {
    // Neighbouring literals join before any + is applied, so each + has a std::string on one side.
    // The ranges are worked out at each call.
    return "Uso: vexilor [--window | --fullscreen] [--scale N] [--practice SEGUNDO]\n"
           "               [--record ARCHIVO | --replay ARCHIVO | --demo]\n"
           "Matamarcianos de scroll horizontal a 800x600 en 256 colores.\n"
           "Sin opciones se abre como diga gfx_card en allegro.cfg: a pantalla completa\n"
           "si no dice nada.\n"
           "\n"
           "  --window      juega en una ventana esta vez\n"
           "  --fullscreen  juega a pantalla completa esta vez\n"
           "  --scale N     cada pixel del juego, un bloque de NxN (" +
           scale_range() +
           "; 0: el mayor que\n"
           "                cabe; 1: 800x600); manda sobre scale en allegro.cfg\n"
           "  --practice SEGUNDO\n"
           "                practica: cada vida empieza en ese segundo de la etapa (" +
           practice_range() +
           "),\n"
           "                sin los enemigos de antes; la partida no cambia el record\n"
           "  --record ARCHIVO  graba la primera partida en ARCHIVO, para verla otra vez\n"
           "  --replay ARCHIVO  repite la partida grabada en ARCHIVO (F1 pausa, F8 foto,\n"
           "                    Esc o F12 salen)\n"
           "  --demo        repite una partida que llega al jefe y lo derriba\n"
           "  --help        muestra esta ayuda y termina\n"
           "  --version     muestra la version y termina\n"
           "\n"
           "Las teclas y los archivos: man 6 vexilor\n";
}

std::string command_line_version() {
    // The version is joined to the literals around it, so the macro must itself be a string
    // literal.
    return "vexilor " VEXILOR_VERSION
           "\n"
           "Licencia GPL-2.0-or-later: GNU GPL, version 2 o posterior.\n"
           "Es software libre: puedes cambiarlo y darlo a otros. No tiene NINGUNA GARANTIA.\n";
}
