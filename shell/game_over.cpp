// The game-over screen of a kept hi-score table: the score, the ten best, and three initials
// asked for a score that makes the table.
#include "shell/game_over.h"

#include <algorithm>
#include <cstdio>

#include "data/indexes.h"
#include "data/objects.h"
#include "platform/controls.h"
#include "platform/frame_cap.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"
#include "play/hiscore_file.h"
#include "play/reset_game_state.h"
#include "ticks/ticks.h"

namespace {

constexpr int LOGO_Y = 20;
constexpr int HEADING_Y = 160;
constexpr int HEADING_SCALE = 3;
constexpr int SCORE_Y = 206;
constexpr int TABLE_Y = 250;
constexpr int ROW_H = 26;
constexpr int TEXT_SCALE = 2;
constexpr int PROMPT_Y = 540;
constexpr int BLINK_TICKS = 30;
// Long enough to read the table; an unattended game goes back to the title and its attract
// screen all the same.
constexpr int SHOW_TICKS = 2000;
constexpr int ENTRY_IDLE_TICKS = 6000;

constexpr const char* HEADING = "FIN DE LA PARTIDA";
// Without accents: the built-in font has none.
constexpr const char* ENTRY_PROMPT =
    "NUEVO RECORD: ESCRIBE TUS INICIALES O ELIGELAS CON LAS FLECHAS Y DISPARO";
constexpr const char* LEAVE_PROMPT = "PULSA UNA TECLA PARA VOLVER AL TITULO";

struct Colours {
    int white = makecol8(255, 255, 255);
    int gold = makecol8(255, 208, 64);
    int shadow = makecol8(96, 40, 0);
    int grey = makecol8(120, 120, 120);
};

// What the screen shows: the table, and the row of the entry being made or just kept.
struct Board {
    std::int32_t score = 0;
    HiscoreTable table;
    int place = -1;
    const InitialsEntry* entry = nullptr;
    bool cursor_visible = true;
};

// The built-in font enlarged `scale` times, over a shadow standing out down and right as the
// title's lettering does.
void big_text(BITMAP* buffer, const char* text, int x, int y, int scale, int colour, int shadow) {
    BITMAP* small = create_bitmap(text_length(font, text), text_height(font));
    const int w = small->w * scale;
    const int h = small->h * scale;
    clear_to_color(small, 0);
    textout_ex(small, font, text, 0, 0, shadow, -1);
    stretch_sprite(buffer, small, x + scale / 2 + 1, y + scale / 2 + 1, w, h);
    clear_to_color(small, 0);
    textout_ex(small, font, text, 0, 0, colour, -1);
    stretch_sprite(buffer, small, x, y, w, h);
    destroy_bitmap(small);
}

int centred_x(const char* text, int scale) {
    return (platform::screen_w() - text_length(font, text) * scale) / 2;
}

void big_centred(BITMAP* buffer, const char* text, int y, int scale, int colour, int shadow) {
    big_text(buffer, text, centred_x(text, scale), y, scale, colour, shadow);
}

// The initials being entered, the one at the cursor blinking over a line under it.
void draw_entry_row(BITMAP* buffer, const Board& board, int x, int y, const Colours& c) {
    const int cell = text_length(font, "A") * TEXT_SCALE;
    // The row reads " 1  ABC  00000000": the initials begin at its fifth character.
    const int letters_x = x + 4 * cell;
    for (int i = 0; i < INITIALS; ++i) {
        const char letter[2] = {board.entry->letters[i], 0};
        if (i != board.entry->cursor || board.cursor_visible)
            big_text(buffer, letter, letters_x + i * cell, y, TEXT_SCALE, c.gold, c.shadow);
    }
    const int line_y = y + text_height(font) * TEXT_SCALE + 2;
    rectfill(buffer, letters_x + board.entry->cursor * cell, line_y,
             letters_x + (board.entry->cursor + 1) * cell - 3, line_y + 1, c.gold);
}

void draw_rows(BITMAP* buffer, const Board& board, const Colours& c) {
    const int x = centred_x(" 1  AAA  00000000", TEXT_SCALE);
    for (int i = 0; i < HISCORE_PLACES; ++i) {
        const int y = TABLE_Y + i * ROW_H;
        char row[40];
        const bool filled = i < static_cast<int>(board.table.entries.size());
        if (filled && board.entry && i == board.place) {
            std::snprintf(row, sizeof row, "%2d       %08d", i + 1, board.table.entries[i].score);
            big_text(buffer, row, x, y, TEXT_SCALE, c.gold, c.shadow);
            draw_entry_row(buffer, board, x, y, c);
            continue;
        }
        if (filled)
            std::snprintf(row, sizeof row, "%2d  %s  %08d", i + 1,
                          board.table.entries[i].initials.c_str(), board.table.entries[i].score);
        else
            std::snprintf(row, sizeof row, "%2d  ...  ........", i + 1);
        const int colour = i == board.place ? c.gold : filled ? c.white : c.grey;
        big_text(buffer, row, x, y, TEXT_SCALE, colour, c.shadow);
    }
}

void draw_board(BITMAP* buffer, DATAFILE* datafile, const Board& board) {
    const Colours c;
    BITMAP* logo = bitmap_object(datafile, obj::MENU_LOGO);
    clear_to_color(buffer, makecol8(0, 0, 0));
    draw_sprite(buffer, logo, platform::screen_w() / 2 - logo->w / 2, LOGO_Y);
    big_centred(buffer, HEADING, HEADING_Y, HEADING_SCALE, c.gold, c.shadow);
    char score[40];
    std::snprintf(score, sizeof score, "PUNTOS  %08d", board.score);
    big_centred(buffer, score, SCORE_Y, TEXT_SCALE, c.white, c.shadow);
    draw_rows(buffer, board, c);
    const char* prompt = board.entry ? ENTRY_PROMPT : LEAVE_PROMPT;
    textout_ex(buffer, font, prompt, centred_x(prompt, 1), PROMPT_Y, c.white, -1);
    show_frame(buffer);
}

void blink(Board* board) {
    if (anim_ticks > BLINK_TICKS) {
        board->cursor_visible = !board->cursor_visible;
        anim_ticks = 0;
    }
}

// A key or button still held from play (fire, as a rule) must neither type nor take a letter:
// the screen takes presses only once every control has been let go.
void wait_for_controls_let_go(BITMAP* buffer, DATAFILE* datafile, const Board& board) {
    while (held_controls() != 0 && !stop_signal && wait_ticks < SHOW_TICKS) {
        poll_pad();
        draw_board(buffer, datafile, board);
    }
    clear_presses();
}

// True once the initials are taken; false on a stopping signal. Left alone for long, the
// initials are taken as they stand.
bool take_initials(BITMAP* buffer, DATAFILE* datafile, Board* board, InitialsEntry* entry) {
    wait_ticks = 0;
    anim_ticks = 0;
    while (!entry->done && !stop_signal) {
        draw_board(buffer, datafile, *board);
        blink(board);
        if (press_waiting()) {
            wait_ticks = 0;
            enter_initials_press(entry, read_press());
            board->cursor_visible = true;
            anim_ticks = 0;
        }
        if (wait_ticks > ENTRY_IDLE_TICKS)
            entry->done = true;
    }
    return entry->done;
}

void say(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        std::fprintf(stderr, "%s\n", line.c_str());
}

void show_until_press(BITMAP* buffer, DATAFILE* datafile, const Board& board) {
    wait_ticks = 0;
    while (!stop_signal && wait_ticks < SHOW_TICKS && !press_waiting())
        draw_board(buffer, datafile, board);
    if (press_waiting())
        read_press();
}

char stepped(char letter, int step) {
    return static_cast<char>('A' + (letter - 'A' + step + 26) % 26);
}

}  // namespace

void enter_initials_press(InitialsEntry* entry, int scancode) {
    char& letter = entry->letters[entry->cursor];
    if (scancode >= KEY_A && scancode <= KEY_Z) {
        letter = static_cast<char>('A' + scancode - KEY_A);
    } else if (scancode == KEY_UP || scancode == KEY_DOWN) {
        letter = stepped(letter, scancode == KEY_UP ? 1 : -1);
        return;
    } else if (scancode == KEY_LEFT || scancode == KEY_BACKSPACE) {
        entry->cursor = std::max(entry->cursor - 1, 0);
        return;
    } else if (scancode == KEY_RIGHT) {
        entry->cursor = std::min(entry->cursor + 1, INITIALS - 1);
        return;
    } else if (scancode != KEY_SPACE && scancode != KEY_ENTER) {
        return;
    }
    // A letter typed or taken moves on to the next; after the last the initials are done.
    if (entry->cursor == INITIALS - 1)
        entry->done = true;
    else
        ++entry->cursor;
}

GameState* raise_to_kept_best(DATAFILE* datafile, GameState* state) {
    if (!state)
        state = reset_game_state(datafile, nullptr, true);
    const HiscoreFile kept = load_hiscores(hiscore_folder());
    say(kept.complaints);
    state->hiscore = std::max(state->hiscore, best_score(kept.table));
    return state;
}

void game_over_screen(DATAFILE* datafile, std::int32_t score) {
    BITMAP* buffer = create_bitmap(platform::screen_w(), platform::screen_h());
    const std::string folder = hiscore_folder();
    HiscoreFile kept = load_hiscores(folder);
    say(kept.complaints);
    Board board;
    board.score = score;
    board.table = kept.table;
    InitialsEntry entry;
    HiscoreEntry made{score, entry.letters};
    board.place = add_hiscore(&board.table, made);
    if (board.place >= 0)
        board.entry = &entry;
    wait_ticks = 0;
    wait_for_controls_let_go(buffer, datafile, board);
    if (board.entry && take_initials(buffer, datafile, &board, &entry)) {
        made.initials = entry.letters;
        kept = add_to_hiscores(folder, made);
        say(kept.complaints);
        board.table = kept.table;
        board.place = kept.place;
        board.entry = nullptr;
    }
    if (!board.entry)
        show_until_press(buffer, datafile, board);
    destroy_bitmap(buffer);
}
