// One life of the stage: the set-up, the frame in its fixed order of steps, and the leaving.
#include "play/level_loop.h"

#include "data/flags.h"
#include "data/indexes.h"
#include "data/objects.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_update.h"
#include "platform/controls.h"
#include "platform/focus_loss.h"
#include "platform/frame_cap.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"
#include "platform/volumes.h"
#include "play/frame_feed.h"
#include "play/hud.h"
#include "play/pause.h"
#include "play/practice_start.h"
#include "play/screenshot.h"
#include "play/ship.h"
#include "play/sound_fades.h"
#include "ticks/ticks.h"
#include "weapons/capsules.h"
#include "weapons/firing.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"
#include "weapons/powerup_bar.h"
#include "weapons/shield.h"
#include "weapons/ship_speed.h"
#include "weapons/shots.h"
#include "weapons/trail.h"
#include "weapons/weapon_step.h"

namespace {

constexpr std::int32_t STAGE_WITH_SECOND_TUNE = 1;
// Half a second of key_repeat_ticks between two uses of a function key.
constexpr std::int32_t FUNCTION_KEY_REPEAT = 100;

void halt_scrolling(LevelLoop* loop) {
    loop->scroll_step = 0;
    start_halt_tune(loop);
}

bool stars_moving(const LevelLoop* loop) {
    return !loop->switches.scroll_halt && !loop->switches.stars_halt;
}

void read_script(LevelLoop* loop) {
    while (const SpawnEntry* entry =
               next_due_entry(loop->script, &loop->script_cursor, stage_seconds)) {
        if (entry->kind > 0)
            loop->enemies = spawn_enemy(loop->enemies, entry->kind, entry->x, entry->y,
                                        loop->datafile, loop->state);
        else
            throw_switch(&loop->switches, entry->kind);
    }
}

BITMAP* picture(const LevelLoop* loop, int index) {
    return bitmap_object(loop->datafile, index);
}

SAMPLE* sound(const LevelLoop* loop, int index) {
    return sample_object(loop->datafile, index);
}

bool alive(const LevelLoop* loop) {
    return ship_alive(loop->state);
}

// Every frame, also while the ship explodes: its explosion can still pick a capsule up.
void award_and_collect_capsules(LevelLoop* loop) {
    GameState* s = loop->state;
    award_formation_capsules(s, loop->kill_table);
    collect_capsules(s, picture(loop, obj::CAPSULE), loop->ship_bitmap,
                     sound(loop, obj::CAPSULE_SOUND), sound(loop, obj::BOMB_SOUND), loop->enemies,
                     loop->kill_table);
}

void draw_ship_options_and_shield(LevelLoop* loop) {
    GameState* s = loop->state;
    draw_sprite(loop->back_buffer, loop->ship_bitmap, s->ship_x, s->ship_y);
    if (!alive(loop))
        return;
    draw_options(s, loop->back_buffer, loop->datafile);
    draw_shield(s, loop->back_buffer, loop->ship_bitmap, loop->datafile);
}

// Shots, missiles and lasers all move by the fine ticks read once for the frame.
void draw_and_move_weapons(LevelLoop* loop) {
    GameState* s = loop->state;
    const WeaponStep step{.buffer = loop->back_buffer,
                          .datafile = loop->datafile,
                          .ship_bitmap = loop->ship_bitmap,
                          .enemies = loop->enemies,
                          .kill_table = loop->kill_table,
                          .travel = static_cast<std::int32_t>(fine_ticks),
                          .strip_on = loop->switches.strip_on,
                          .strip_x = loop->terrain.strip_x};
    update_shots(s, step);
    update_missiles(s, step);
    update_lasers(s, step);
    fine_ticks = 0;
}

// Bullets fly by the clock, not by the scroll, so they keep their speed while the landscape
// stands still and whatever the frame rate.
void draw_and_move_bullets(LevelLoop* loop) {
    draw_and_move_enemy_bullets(loop->state, loop->back_buffer,
                                bitmap_object(loop->datafile, obj::ENEMY_BULLET),
                                loop->moved_ticks);
}

// The shield absorbs first; whatever still reaches the ship destroys it. A ship hit here
// already counts as lost for the crash test.
void shield_and_ship_collisions(LevelLoop* loop) {
    GameState* s = loop->state;
    if (alive(loop) && s->shield)
        shield_contacts(s, loop->enemies, loop->ship_bitmap, picture(loop, obj::SHIELD_STRONG_A),
                        picture(loop, obj::SHIELD_WEAK_A), picture(loop, obj::ENEMY_BULLET),
                        sound(loop, obj::BLAST_SOUND), loop->kill_table);
    if (!alive(loop)) {
        if (ship_explosion_step(s, &loop->ship_bitmap, loop->datafile))
            loop->leaving = YES;
    } else if (ship_hit_test(s, loop->enemies, loop->ship_bitmap, picture(loop, obj::ENEMY_BULLET),
                             loop->kill_table)) {
        start_ship_explosion(s, HIT_COUNTDOWN, sound(loop, obj::SHIP_LOST_SOUND));
    }
    const Terrain& t = loop->terrain;
    const std::int32_t floor_top = platform::screen_h() - t.tile_a->h - t.margin;
    if (alive(loop) && loop->switches.strip_on &&
        ship_crashed(s, loop->ship_bitmap, t.strip_x, floor_top))
        start_ship_explosion(s, CRASH_COUNTDOWN, sound(loop, obj::SHIP_LOST_SOUND));
}

// move_ticks is cleared only once the enemies have moved: rock spawners and rocks read it
// themselves, and go on during a halt.
void update_and_draw_enemies(LevelLoop* loop) {
    loop->moved_ticks = move_ticks;
    loop->scroll_step = loop->switches.scroll_halt ? 0 : loop->moved_ticks;
    loop->enemies = update_enemies(loop->enemies, loop->state, loop->datafile, loop->scroll_step);
    draw_enemies(loop->enemies, loop->enemy_runs, loop->back_buffer);
    move_ticks = 0;
}

void draw_hud(LevelLoop* loop) {
    draw_hud_panel(loop->back_buffer, loop->hud_panel);
    draw_powerup_bar(loop->state, loop->back_buffer, loop->datafile);
    draw_hud_numbers(loop->back_buffer, loop->state, loop->options.practice_second != NO_PRACTICE);
}

// Steering, buying, moving the bar's cursor and firing: only for a living ship.
void player_keys(LevelLoop* loop) {
    GameState* s = loop->state;
    steer_ship(s, &loop->ship_bitmap, loop->terrain.ceiling_limit, loop->terrain.margin);
    if (control_held(Control::buy))
        take_powerup(s);
    if (control_held(Control::cursor))
        next_powerup(s);
    if (control_held(Control::fire))
        fire_weapons(s, loop->ship_bitmap, loop->datafile);
}

bool function_key(Control c) {
    return control_held(c) && key_repeat_ticks > FUNCTION_KEY_REPEAT;
}

void pause_and_screenshot(LevelLoop* loop) {
    if (function_key(Control::pause))
        pause_game(loop->back_buffer, sample_object(loop->datafile, obj::PAUSE_SOUND),
                   loop->effects_volume, loop->music_volume, loop->options.feed);
    if (function_key(Control::screenshot)) {
        GameState* s = loop->state;
        s->screenshot_number = save_screenshot(s->screenshot_number, loop->back_buffer,
                                               palette_object(loop->datafile, obj::PALETTE));
        key_repeat_ticks = 0;
    }
}

// A replay's viewer may pause it, take a screenshot or leave; nothing else the player does
// reaches the replayed game.
void viewer_keys(LevelLoop* loop) {
    FrameFeed* feed = loop->options.feed;
    while (press_waiting()) {
        const int scancode = read_press();
        if (scancode == KEY_F1)
            feed->origin_ns +=
                pause_replay(loop->back_buffer, sample_object(loop->datafile, obj::PAUSE_SOUND),
                             loop->effects_volume, loop->music_volume);
        else if (scancode == KEY_F8)
            feed->viewer_screenshot = save_screenshot(feed->viewer_screenshot, loop->back_buffer,
                                                      palette_object(loop->datafile, obj::PALETTE));
        else if (scancode == KEY_ESC || scancode == KEY_F12)
            feed->viewer_left = true;
    }
}

bool replaying(const LevelLoop* loop) {
    return loop->options.feed && loop->options.feed->mode == FeedMode::replay;
}

// The ticks of a recorded or replayed frame come at fixed moments; false when a replayed life
// has run out of frames.
bool take_frame_ticks(LevelLoop* loop) {
    return !loop->options.feed || feed_frame_ticks(loop->options.feed);
}

void take_frame_controls(LevelLoop* loop) {
    if (loop->options.feed)
        feed_frame_controls(loop->options.feed);
}

void end_frame(LevelLoop* loop) {
    if (loop->options.feed)
        feed_frame_end(loop->options.feed);
}

// ESC ends the whole game, not only this life; a stopping signal ends the run, and the viewer
// a replay.
bool life_goes_on(LevelLoop* loop) {
    if (stop_signal || (replaying(loop) && loop->options.feed->viewer_left))
        return false;
    if (control_held(Control::end_game)) {
        loop->state->lives = 0;
        return false;
    }
    return !loop->leaving;
}

}  // namespace

void start_level(LevelLoop* loop, GameState* state, DATAFILE* datafile, const SpawnEntry* script,
                 const LifeOptions& options) {
    *loop = LevelLoop{};
    loop->options = options;
    loop->state = state;
    loop->datafile = datafile;
    loop->script = script;
    loop->script_cursor = 0;
    loop->music_volume = FULL_MUSIC_VOLUME;
    loop->effects_volume = 0;
    platform::install_int_ex(trail_ticker, MSEC_TO_TIMER(ship_speed_period(0)));
    for (ObstacleBox& box : state->obstacle_boxes)
        box.x = FREE_BOX;
    loop->ship_bitmap = state->ship_sprite_level;
    loop->back_buffer = create_bitmap(platform::screen_w(), platform::screen_h());
    // Touched now, so that the first frame does not pay for the fresh memory.
    clear_bitmap(loop->back_buffer);
    set_up_terrain(&loop->terrain, datafile);
    loop->hud_panel = get_rle_sprite(bitmap_object(datafile, obj::HUD_PANEL));
    loop->enemy_runs = make_enemy_runs(datafile);
    loop->second_tune =
        state->stage == STAGE_WITH_SECOND_TUNE ? midi_object(datafile, obj::SECOND_TUNE) : nullptr;
    fill_kill_table(loop->kill_table);
    place_stars(&loop->stars, loop->terrain.margin);
    // Samples stay silent until the script fades them in.
    platform::set_volume(0, FULL_MUSIC_VOLUME);
    platform::play_midi(midi_object(datafile, obj::STAGE_TUNE), FALSE);
    zero_tick_counters();
    // Focus lost on the title is no pause of this life.
    forget_focus_lost();
    start_at_practice_second(loop);
    if (options.feed)
        feed_start_life(options.feed);
}

bool play_frame(LevelLoop* loop) {
    BITMAP* buffer = loop->back_buffer;
    trail_ticks = 0;
    if (!take_frame_ticks(loop))
        return false;
    clear_to_color(buffer, makecol8(0, 0, 0));
    draw_stars(&loop->stars, buffer, loop->scroll_step, stars_moving(loop));
    if (loop->switches.effects_fading)
        fade_in_effects(loop);
    if (loop->switches.music_fading)
        fade_out_music(loop);
    if (loop->switches.scroll_halt)
        halt_scrolling(loop);
    award_and_collect_capsules(loop);
    update_terrain(&loop->terrain, &loop->switches, buffer, loop->scroll_step);
    draw_ship_options_and_shield(loop);
    draw_and_move_weapons(loop);
    draw_and_move_bullets(loop);
    shield_and_ship_collisions(loop);
    read_script(loop);
    update_and_draw_enemies(loop);
    update_capsules(loop->state, buffer, loop->datafile, loop->scroll_step);
    draw_hud(loop);
    // Under a frame cap the rest comes before the keys, so that the ship's move counts the
    // trail ticks of the whole frame.
    show_frame(buffer);
    poll_pad();
    take_frame_controls(loop);
    if (alive(loop))
        player_keys(loop);
    pause_and_screenshot(loop);
    if (replaying(loop))
        viewer_keys(loop);
    const bool goes_on = life_goes_on(loop);
    end_frame(loop);
    return goes_on;
}

void leave_level(LevelLoop* loop) {
    if (loop->options.feed)
        feed_end_life(loop->options.feed, loop->state, loop->back_buffer, stop_signal != 0);
    platform::stop_midi();
    free_all_enemies(loop->enemies);
    loop->enemies = nullptr;
    free_enemy_runs(&loop->enemy_runs);
    free_terrain(&loop->terrain);
    destroy_rle_sprite(loop->hud_panel);
    loop->hud_panel = nullptr;
    destroy_bitmap(loop->back_buffer);
    loop->back_buffer = nullptr;
}

GameState* play_level(GameState* state, DATAFILE* datafile, SpawnEntry* script,
                      const LifeOptions& options) {
    LevelLoop loop;
    start_level(&loop, state, datafile, script, options);
    while (play_frame(&loop)) {
    }
    leave_level(&loop);
    return state;
}
