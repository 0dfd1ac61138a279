#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "lxsdk/ui/window.h"

// What a widget draws when its window paints it alone, one line per call in the units of the
// widget drawing it ("rect 0 0 12 100 (0 0 1 1)"; a line is its two end points), children
// included, the opening and closing of each drawing left out.
inline std::vector<std::string> drawn_calls(lxsdk::ui::widget& target) {
    using lxsdk::ui::drawn_operation;
    lxsdk::ui::window& w = *target.window;
    std::vector<drawn_operation>& recorded = w.drawer->get_native().operations;
    recorded.clear();
    w.process_draw(&target, {0, 0, 10000, 10000});

    std::vector<std::string> calls;
    for (drawn_operation const& op : recorded) {
        std::ostringstream line;
        switch (op.what) {
        case drawn_operation::kind::rect:
            line << "rect";
            break;
        case drawn_operation::kind::rect_border:
            line << "border";
            break;
        case drawn_operation::kind::line:
            line << "line";
            break;
        case drawn_operation::kind::image:
            line << "image";
            break;
        case drawn_operation::kind::text:
            line << "text \"" << op.text << "\"";
            break;
        default:
            continue;
        }
        line << ' ' << op.rect.x << ' ' << op.rect.y << ' ' << op.rect.w << ' ' << op.rect.h << " ("
             << op.color.r << ' ' << op.color.g << ' ' << op.color.b << ' ' << op.color.a << ')';
        calls.push_back(line.str());
    }
    return calls;
}
