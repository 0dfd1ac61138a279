#pragma once

#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "lxsdk/ui/window.h"

// What one paint of `target` alone asks of the headless drawer, without the opening and
// closing of each widget's drawing: with its children, or only its own drawing.
inline std::vector<lxsdk::ui::drawn_operation> recorded_paint(lxsdk::ui::widget& target,
                                                              bool with_children = true) {
    using lxsdk::ui::drawn_operation;
    lxsdk::ui::window& w = *target.window;
    std::vector<drawn_operation>& recorded = w.drawer->get_native().operations;
    recorded.clear();
    w.process_draw(&target, {0, 0, 10000, 10000});

    std::vector<drawn_operation> kept;
    int depth = 0;
    for (drawn_operation const& op : recorded) {
        if (op.what == drawn_operation::kind::start_draw)
            ++depth;
        else if (op.what == drawn_operation::kind::end_draw)
            --depth;
        else if (with_children || depth == 1)
            kept.push_back(op);
    }
    return kept;
}
