// Looks up a code-drawn picture by the name the manifest gives it.
#include "pictures.h"

#include "screens.h"

#include <map>

namespace {

using Painter = BITMAP* (*)(const RGB* palette);

// Ties each picture name to the function that paints it; a lookup runs that painter and hands back
// its bitmap. The table is built on the first call and reused, and a picture can be found only if
// listed here.
const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> table = {
        {"attract_picture", pictures::attract_picture},
        {"title_logo", pictures::title_logo},
        {"title_subpicture", pictures::title_subpicture},
        {"menu_logo", pictures::menu_logo},
        {"hud_panel", pictures::hud_panel},
        {"bar_taken", pictures::bar_taken},
        {"bar_at_limit", pictures::bar_at_limit},
        {"bar_buyable", pictures::bar_buyable},
    };
    return table;
}

}  // namespace

BITMAP* draw_picture(const std::string& name, const RGB* palette) {
    auto found = painters().find(name);
    // The end iterator must not be dereferenced, hence the test first.
    return found == painters().end() ? nullptr : found->second(palette);
}
