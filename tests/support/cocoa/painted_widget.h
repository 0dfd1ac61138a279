/*
 * Subscribes a widget to its own draw event and hands each one on to a callback, together with the
 * drawer of the window given at construction.
 */
#pragma once

#include <functional>
#include <utility>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui::testing {

// A widget that paints whatever the test gives it with its window's drawer.
class painted_widget : public widget {
public:
    using painter = std::function<void(drawer&)>;

    painted_widget(ui::window& owner, painter p) : owner_window(owner), paint(std::move(p)) {
        event_manager::instance().add_event(this, this, event_type::draw,
                                            [this](event_info const&) {
                                                // An empty painter is allowed and paints nothing;
                                                // calling it would throw std::bad_function_call.
                                                if (paint)
                                                    paint(*owner_window.drawer);
                                            });
    }

private:
    ui::window& owner_window;
    painter paint;
};

} // namespace lxsdk::ui::testing
