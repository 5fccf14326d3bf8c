// Writes an Allegro datafile with the packfile API, the same bytes for the same objects.
#pragma once

#include <string>
#include <vector>

#include "objects.h"

namespace datbuild {

void write_datafile(const std::string& path, const std::vector<DatObject>& objects);

}  // namespace datbuild
