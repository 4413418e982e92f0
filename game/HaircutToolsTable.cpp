// The click sounds of the tools, by selected tool number.
#include "game/Haircut.h"
#include "game/HaircutTools.h"

namespace haircuttools {

// Gives the name of a tool's pick-up sound, which toolClicked plays unless it is null. It expects
// the number as setSelectedTool leaves it, with the dyes folded into kToolDye, since no other dye
// number has a case here. The names are string literals, so the caller may keep them and must not
// free them.
const char* clickSound(int selectedTool) {
    switch (selectedTool) {
        case Haircut::kToolComb:
            return "comb_click";
        case Haircut::kToolDrier:
            return "dryer_click";
        case Haircut::kToolScissors:
            return "forfex";
        case Haircut::kToolClipper:
            return "clipper_click";
        case Haircut::kToolRazor:
            return "razor_click";
        case Haircut::kToolRestorer:
            return "hair_restorer_click";
        case Haircut::kToolPerm:
            return "perm_click";
        case Haircut::kToolCurlers:
            return "curlers_click";
        case Haircut::kToolStraightener:
            return "hair_straightener_click";
        case Haircut::kToolDye:
            return "hair_dye_click";
        case Haircut::kToolShampoo:
            return "shampoo_click";
        case Haircut::kToolTowel:
            return "towel_click";
        default:
            return nullptr;
    }
}

}  // namespace haircuttools
