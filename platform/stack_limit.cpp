// Refusing, before anything starts, a stack limit the libraries cannot start under.
#include "platform/stack_limit.h"

#include <sys/resource.h>

std::string stack_limit_problem() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return "";
    const rlim_t kib = limit.rlim_cur / 1024;
    if (kib >= static_cast<rlim_t>(SMALLEST_STACK_KIB))
        return "";
    return "vexilor: el limite de la pila es de " + std::to_string(kib) +
           " KiB (ulimit -s); el juego necesita al menos " + std::to_string(SMALLEST_STACK_KIB) +
           " KiB";
}
