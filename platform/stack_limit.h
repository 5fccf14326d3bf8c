// Refusing, before anything starts, a stack limit the libraries cannot start under.
#pragma once

#include <string>

// The smallest soft stack limit the game plays under, with room to spare: below about 300 KiB
// the music's first note (DIGMID loading its patches) overflows the stack, and below 40 KiB
// the window's icon does.
constexpr long SMALLEST_STACK_KIB = 512;

// The one line for standard error when the soft stack limit (ulimit -s) is below
// SMALLEST_STACK_KIB, else empty.
std::string stack_limit_problem();
