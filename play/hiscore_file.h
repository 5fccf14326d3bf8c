// The hi-score table's file in the player's folder: read, set aside when damaged, and written
// whole under a lock so that games ending at once all keep their entries.
#pragma once

#include <string>
#include <vector>

#include "play/hiscore_table.h"

constexpr const char* HISCORE_FILE_NAME = "hiscores.txt";
constexpr const char* HISCORE_LOCK_NAME = "hiscores.lock";

// $XDG_DATA_HOME/vexilor when that is a full path, else ~/.local/share/vexilor, the home taken
// from HOME or else from the account, as the launcher does; empty when there is no home.
std::string hiscore_folder();

struct HiscoreFile {
    HiscoreTable table;
    // Where the new entry stands in `table`, -1 when it is not there.
    int place = -1;
    // Lines for standard error: a damaged file set aside, a table that could not be written.
    std::vector<std::string> complaints;
};

// The table as kept in `folder`; none there is an empty table. A file that is not a table
// this game wrote is moved aside to a free name and an empty table starts.
HiscoreFile load_hiscores(const std::string& folder);
// Reads the table as it stands now (another game may have written it since), enters `entry`
// and writes the table whole under a temporary name, renamed into place; all of it under the
// lock file beside it. A table that cannot be written leaves the file as it was.
HiscoreFile add_to_hiscores(const std::string& folder, const HiscoreEntry& entry);
