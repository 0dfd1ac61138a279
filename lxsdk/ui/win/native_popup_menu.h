#pragma once

#include <windows.h>

#include <cstdint>
#include <unordered_map>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec2.h"

namespace lxsdk::ui {

class native_window;

// One HMENU tree. Command ids are the caller's ids + 1, so that the caller's id 0 is an
// item while a TrackPopupMenuEx result of 0 still means that nothing was chosen.
class native_popup_menu : public non_copyable_non_moveable {
public:
    struct menu_item {
        std::uint32_t command = 0;
        std::uint32_t parent = 0; // command id of the parent item, 0 in the root
        HMENU submenu = nullptr;  // made when the first child is added
        HMENU container = nullptr;
    };

    native_popup_menu();

    void add_item(unsigned id, int parent_id, utils::string_view text);
    void add_separator(unsigned id, int parent_id);
    void enable_item(int id, bool enabled);
    void check_item(int id, bool checked);
    int track(native_window const& window, math::_vec2<int> position, bool screen);

    std::unordered_map<std::uint32_t, menu_item> items;
    // The root; destroying it destroys every submenu attached to an item with it.
    utils::menu_handle menu;

private:
    void set_state(int id, UINT state);
};

} // namespace lxsdk::ui
