// One picture of every bitmap of the datafile, labelled by index, for looking at the art.
#pragma once

#include <string>
#include <vector>

#include "objects.h"

namespace datbuild {

void write_contact_sheet(const std::string& path, const std::vector<DatObject>& objects,
                         const std::array<RGB, PAL_SIZE>& palette);

}  // namespace datbuild
