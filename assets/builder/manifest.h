// The manifest: which source becomes which datafile object, checked against the catalogue.
#pragma once

#include <string>
#include <vector>

namespace datbuild {

enum class SourceKind { SPRITE, DRAWN, MUSIC, SOUND, PALETTE };

struct ManifestEntry {
    int index;
    int type;  // Allegro DAT_* id
    SourceKind kind;
    std::string source;  // as written, e.g. "sprites/shot.xpm" or "drawn:hud_panel"
    std::string name;    // the source stem, e.g. "shot"
    int line;
};

struct Manifest {
    std::string path;
    std::vector<ManifestEntry> entries;  // one per catalogue index, in index order
};

Manifest read_manifest(const std::string& path);

}  // namespace datbuild
