// Whether the player asked for the hi-score table to be kept between runs.
#include "shell/hiscores_setting.h"

#include <allegro.h>

bool hiscores_wanted() {
    return get_config_int("vexilor", "hiscores", 0) == 1;
}
