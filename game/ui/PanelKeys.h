#pragma once
// Panels over the menu or the play take the keys while they are open, and in the frame they open or
// close in (that frame's key was theirs).
#include <cstdint>

namespace game::ui {

/// Whether any of `panels` (each with isOpen() and changedFrame()) holds the keys in `frame`.
template <class... Panels> bool PanelHoldsKeys(int64_t frame, const Panels*... panels) {
    return ((panels && (panels->isOpen() || panels->changedFrame() == frame)) || ...);
}

}  // namespace game::ui
