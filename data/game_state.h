// The record of the game in progress, carried from frame to frame and from life to life, and
// the slot records inside it; every subsystem of play reads and writes it.
#pragma once

#include <allegro.h>

#include <cstdint>

constexpr int MISSILE_SLOTS = 3;
constexpr int LASER_SLOTS = 3;
constexpr int MAX_OPTIONS = 2;
constexpr int SHOT_SLOTS = 6;
constexpr int TRAIL_LENGTH = 300;
constexpr int CAPSULE_SLOTS = 20;
constexpr int ENEMY_BULLET_SLOTS = 20;
constexpr int OBSTACLE_BOXES = 5;
// A bullet's path has room for one x more than y; the slot ends after the last y.
constexpr int BULLET_PATH_X_POINTS = 1600;
constexpr int BULLET_PATH_Y_POINTS = 1599;

// Each slot record below is free while one of its fields holds the marker given beside it.
constexpr std::int32_t FREE_SHOT = 0;  // in active

struct ShotSlot {
    std::int32_t active;
    std::int32_t x;
    std::int32_t y;
    std::int32_t prev_x;
    std::int32_t prev_y;
    std::int32_t diagonal;
};

constexpr std::int32_t FREE_MISSILE = 0;  // in active

struct MissileSlot {
    std::int32_t active;
    std::int32_t x;
    std::int32_t y;
    std::int32_t prev_x;
    std::int32_t prev_y;
    std::int32_t kind;
    std::int32_t falling;
    // The fine travel not yet turned into whole pixels across and down, so that a missile
    // flies its share of the shots' speed however thinly the frames slice the travel.
    std::int32_t rest_x;
    std::int32_t rest_y;
};

constexpr std::int32_t FREE_LASER = 0;  // in active

struct LaserSlot {
    std::int32_t active;
    std::int32_t tail_x;
    std::int32_t prev_tail_x;
    std::int32_t length;
    std::int32_t prev_length;
    // Fine travel since the beam last struck: it strikes once for each sixtieth of a second.
    std::int32_t strike_rest;
};

constexpr std::int32_t FREE_CAPSULE = -1;  // in x

struct CapsuleSlot {
    std::int32_t x;
    std::int32_t y;
    std::int32_t kind;
};

struct TrailPoint {
    std::int32_t x;
    std::int32_t y;
};

constexpr std::int32_t FREE_BULLET = 0;  // in active

struct EnemyBullet {
    std::int32_t active;
    std::int32_t x;
    std::int32_t y;
    std::int32_t step;
    std::int32_t path_len;
    std::int32_t path_x[BULLET_PATH_X_POINTS];
    std::int32_t path_y[BULLET_PATH_Y_POINTS];
};

constexpr std::int32_t FREE_BOX = -1;  // in x

struct ObstacleBox {
    std::int32_t x;
    std::int32_t y;
    std::int32_t w;
    std::int32_t h;
};

constexpr std::int32_t NO_OPTION = -1;

struct GameState {
    std::int32_t powerup_cursor;
    std::int32_t plain_shot;
    std::int32_t speed_level;
    std::int32_t missile_level;
    MissileSlot missiles[MISSILE_SLOTS];
    std::int32_t double_shot;
    std::int32_t laser_level;
    LaserSlot lasers[LASER_SLOTS];
    std::int32_t option_count;
    std::int32_t option_trail_index[MAX_OPTIONS];  // NO_OPTION where the option is not flown
    std::int32_t shield;
    std::int32_t ship_x;
    std::int32_t ship_y;
    BITMAP* ship_sprite_level;
    BITMAP* ship_sprite_up;
    BITMAP* ship_sprite_down;
    ShotSlot shots[SHOT_SLOTS];
    std::int32_t death_countdown;
    std::int32_t lives;
    std::int32_t score;
    std::int32_t hiscore;
    std::int32_t stage;
    std::int32_t trail_cursor;
    TrailPoint trail[TRAIL_LENGTH];
    std::int32_t next_enemy_id;
    std::int32_t next_kill_serial;
    CapsuleSlot capsules[CAPSULE_SLOTS];
    EnemyBullet enemy_bullets[ENEMY_BULLET_SLOTS];
    std::int32_t screenshot_number;
    ObstacleBox obstacle_boxes[OBSTACLE_BOXES];
};
