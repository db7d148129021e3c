#pragma once
// The list menus' held-key repeat (freeplay, credits): a held up or down key
// moves first when the hold passes 0.5 s, then once per further tenth of a
// second, as many rows as tenths the frame crossed.
#include <cmath>

namespace listmenu {
// Adds elapsed to holdTime and gives the rows to move now (0 for none).
inline int heldRows(double& holdTime, double elapsed) {
    int last = static_cast<int>(std::floor((holdTime - 0.5) * 10));
    holdTime += elapsed;
    int now = static_cast<int>(std::floor((holdTime - 0.5) * 10));
    return holdTime > 0.5 && now - last > 0 ? now - last : 0;
}
}  // namespace listmenu
