// The frames of a recorded or replayed game: their ticks and controls, taken or handed over at
// fixed moments, and the check of each life's end.
#include "play/frame_feed.h"

#include <mutex>

#include "platform/controls.h"
#include "platform/platform.h"
#include "ticks/ticks.h"

namespace {

constexpr std::int64_t NS_PER_MS = 1'000'000;
// fine_ticker's period, by which a replay keeps the recorded pace.
constexpr std::int64_t FINE_PERIOD_NS = FINE_TICK_MS * NS_PER_MS;

// Held while the recording grows, so that another thread can copy it whole.
std::mutex recording_guard;

RecordedLife& current_life(FrameFeed* feed) {
    return feed->recording.lives[feed->lives_started - 1];
}

// The next recorded frame of the life, if any.
const RecordedFrame* next_replayed_frame(FrameFeed* feed) {
    const RecordedLife& life = current_life(feed);
    while (feed->run < life.runs.size() && feed->in_run >= life.runs[feed->run].count) {
        ++feed->run;
        feed->in_run = 0;
    }
    if (feed->run == life.runs.size())
        return nullptr;
    ++feed->in_run;
    return &life.runs[feed->run].frame;
}

// A replay that fell this far behind (the process stopped, the machine starved) goes on from
// where it stands rather than racing to catch up.
constexpr std::int64_t FALLEN_BEHIND_NS = 250 * NS_PER_MS;

void keep_pace(FrameFeed* feed) {
    feed->played_ns += feed->frame.calls.fine * FINE_PERIOD_NS;
    if (!feed->paced)
        return;
    const std::int64_t due = feed->origin_ns + feed->played_ns;
    const std::int64_t now = platform::monotonic_ns();
    if (now - due > FALLEN_BEHIND_NS)
        feed->origin_ns += now - due;
    else
        platform::rest_until_ns(due);
}

template <typename T>
std::uint64_t add(std::uint64_t h, const T& value) {
    return fnv1a(&value, sizeof value, h);
}

}  // namespace

void feed_start_life(FrameFeed* feed) {
    if (feed->lives_started == 0)
        feed->origin_ns = platform::monotonic_ns();
    if (feed->mode == FeedMode::record) {
        const std::lock_guard<std::mutex> hold(recording_guard);
        feed->recording.lives.emplace_back();
    }
    ++feed->lives_started;
    feed->run = 0;
    feed->in_run = 0;
    feed->frames_in_life = 0;
}

bool feed_frame_ticks(FrameFeed* feed) {
    if (feed->mode == FeedMode::record) {
        feed->frame = RecordedFrame{};
        feed->frame.calls = take_start_ticker_calls();
    } else {
        const RecordedFrame* next = next_replayed_frame(feed);
        if (!next)
            return false;
        feed->frame = *next;
        forget_waiting_calls();
        keep_pace(feed);
    }
    ++feed->frames_in_life;
    TickerCalls start_calls = feed->frame.calls;
    start_calls.trail = 0;
    apply_ticker_calls(start_calls);
    return true;
}

void feed_frame_controls(FrameFeed* feed) {
    if (feed->mode == FeedMode::record) {
        feed->frame.calls.trail = take_trail_ticker_calls();
        feed->frame.controls = held_controls();
    } else {
        take_trail_ticker_calls();
    }
    apply_ticker_calls(TickerCalls{.trail = feed->frame.calls.trail});
    feed->frame_controls = feed->frame.controls;
    answer_controls_from(&feed->frame_controls);
}

std::int32_t feed_replayed_pause_ms(const FrameFeed* feed) {
    return feed->frame.pause_ms < 0 ? 0 : feed->frame.pause_ms;
}

void feed_note_pause(FrameFeed* feed, std::int64_t paused_ns) {
    if (feed->mode == FeedMode::record)
        feed->frame.pause_ms = static_cast<std::int32_t>(paused_ns / NS_PER_MS);
    else
        feed->played_ns += paused_ns;
}

void feed_frame_end(FrameFeed* feed) {
    if (feed->mode != FeedMode::record)
        return;
    const std::lock_guard<std::mutex> hold(recording_guard);
    add_frame(&current_life(feed), feed->frame);
}

void feed_end_life(FrameFeed* feed, const GameState* state, BITMAP* last_frame, bool stopped) {
    answer_controls_from(nullptr);
    LifeEnd end;
    end.frames = feed->frames_in_life;
    end.score = state->score;
    end.state_digest = state_digest(state);
    end.picture_digest = picture_digest(last_frame);
    end.stopped = stopped;
    if (feed->mode == FeedMode::record) {
        const std::lock_guard<std::mutex> hold(recording_guard);
        current_life(feed).end = end;
        return;
    }
    // A life stopped while it was recorded ends here when its frames run out.
    const LifeEnd& recorded = current_life(feed).end;
    if (!feed->viewer_left && !stopped && !recorded.stopped &&
        (end.frames != recorded.frames || end.score != recorded.score ||
         end.state_digest != recorded.state_digest ||
         end.picture_digest != recorded.picture_digest))
        feed->diverged_lives.push_back(static_cast<int>(feed->lives_started));
}

Recording recording_so_far(const FrameFeed* feed) {
    const std::lock_guard<std::mutex> hold(recording_guard);
    Recording r = feed->recording;
    if (!r.lives.empty() && r.lives.back().end.frames == NOT_ENDED) {
        r.lives.back().end = LifeEnd{};
        r.lives.back().end.frames = frame_count(r.lives.back());
        r.lives.back().end.stopped = true;
    }
    return r;
}

bool feed_has_next_life(const FrameFeed* feed) {
    return feed->mode == FeedMode::replay && !feed->viewer_left &&
           feed->lives_started < feed->recording.lives.size();
}

// Every number of the record that the game still reads; the pictures it points at are the
// datafile's and the same in every run.
std::uint64_t state_digest(const GameState* s) {
    std::uint64_t h = FNV_START;
    for (std::int32_t v : {s->powerup_cursor,
                           s->plain_shot,
                           s->speed_level,
                           s->missile_level,
                           s->double_shot,
                           s->laser_level,
                           s->option_count,
                           s->option_trail_index[0],
                           s->option_trail_index[1],
                           s->shield,
                           s->ship_x,
                           s->ship_y,
                           s->death_countdown,
                           s->lives,
                           s->score,
                           s->hiscore,
                           s->stage,
                           s->trail_cursor,
                           s->next_enemy_id,
                           s->next_kill_serial})
        h = add(h, v);
    h = add(h, s->trail);
    h = add(h, s->capsules);
    // Free slots keep whatever an earlier game left in them.
    for (const MissileSlot& m : s->missiles)
        if (m.active)
            h = add(h, m);
    for (const LaserSlot& l : s->lasers)
        if (l.active)
            h = add(h, l);
    for (const ShotSlot& shot : s->shots)
        if (shot.active)
            h = add(h, shot);
    for (const EnemyBullet& b : s->enemy_bullets) {
        if (!b.active)
            continue;
        for (std::int32_t v : {b.x, b.y, b.step, b.path_len})
            h = add(h, v);
        for (std::int32_t i = 0; i < b.path_len && i < BULLET_PATH_Y_POINTS; ++i)
            h = add(add(h, b.path_x[i]), b.path_y[i]);
    }
    for (const ObstacleBox& box : s->obstacle_boxes)
        if (box.x != FREE_BOX)
            h = add(h, box);
    return h;
}

std::uint64_t picture_digest(BITMAP* picture) {
    std::uint64_t h = FNV_START;
    for (int y = 0; y < picture->h; ++y)
        h = fnv1a(picture->line[y], static_cast<std::size_t>(picture->w), h);
    return h;
}
