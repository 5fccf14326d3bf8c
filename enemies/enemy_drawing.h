// The rule by which enemies are drawn, and the run-length copies of their pictures that make
// the upright and flipped ones cheap.
#pragma once

#include <allegro.h>

#include <array>
#include <cstddef>
#include <unordered_map>

#include "enemies/enemy.h"

// The flips that can stand in for an enemy's turn and mirroring: upright or half turned, each
// plain or mirrored first.
enum class Flip : std::size_t { UPRIGHT, MIRRORED, HALF_TURNED, UPSIDE_DOWN };
constexpr std::size_t FLIPS = 4;

// A picture's runs by flip: drawn from runs, a picture skips its transparent pixels without
// testing each one, and shows the same pixels.
using PictureRuns = std::array<RLE_SPRITE*, FLIPS>;
using EnemyRuns = std::unordered_map<const BITMAP*, PictureRuns>;

void add_picture_runs(EnemyRuns* runs, BITMAP* picture);
// The runs of every picture an enemy of the datafile can show.
EnemyRuns make_enemy_runs(DATAFILE* datafile);
void free_enemy_runs(EnemyRuns* runs);

// Draws every enemy that has a picture, in list order, flipped and turned as it says; a
// picture without runs is drawn from its bitmap.
void draw_enemies(const Enemy* enemies, const EnemyRuns& runs, BITMAP* buffer);
