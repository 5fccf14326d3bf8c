// Whether the player asked for the hi-score table to be kept between runs.
#pragma once

// hiscores in the [vexilor] section of the configuration: 1 keeps the table, 0 (the default)
// keeps the hi-score only while the program runs.
bool hiscores_wanted();
