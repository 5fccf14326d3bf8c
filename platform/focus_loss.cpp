// Whether the game's window has lost the focus since play last looked, for focus_pause.
#include "platform/focus_loss.h"

#include <atomic>

namespace {

std::atomic<bool> lost{false};

}  // namespace

void note_focus_lost() {
    lost.store(true, std::memory_order_relaxed);
}

bool focus_lost() {
    return lost.load(std::memory_order_relaxed);
}

void forget_focus_lost() {
    lost.store(false, std::memory_order_relaxed);
}
