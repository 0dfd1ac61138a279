#include "lxsdk/ui/popup_menu.h"

// The native class comes from the backend folder this build selected (lxsdk/ui/win,
// lxsdk/ui/headless): the build puts that folder on the include path of the neutral sources.
#include "native_popup_menu.h"

namespace lxsdk::ui {

popup_menu::popup_menu() : native(std::make_unique<native_popup_menu>()) {}

popup_menu::~popup_menu() = default;

void popup_menu::add_item(unsigned id, int parent_id, utils::string_view text) {
    native->add_item(id, parent_id, text);
}

void popup_menu::add_separator(unsigned id, int parent_id) {
    native->add_separator(id, parent_id);
}

void popup_menu::enable_item(int id, bool enabled) {
    native->enable_item(id, enabled);
}

void popup_menu::check_item(int id, bool checked) {
    native->check_item(id, checked);
}

int popup_menu::track(native_window const& window, math::_vec2<int> position, bool screen) {
    return native->track(window, position, screen);
}

} // namespace lxsdk::ui
