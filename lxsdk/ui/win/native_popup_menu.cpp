#include "lxsdk/ui/win/native_popup_menu.h"

#include <stdexcept>

#include "lxsdk/base/text.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/win/window_procedure.h"
#include "lxsdk/ui/window_geometry.h"

namespace lxsdk::ui {

namespace {

// Caller ids to command ids; unsigned arithmetic, so the root's parent id -1 gives 0,
// which is never a key.
std::uint32_t command_of(unsigned id) {
    return static_cast<std::uint32_t>(id) + 1u;
}
std::uint32_t command_of(int id) {
    return static_cast<std::uint32_t>(id) + 1u;
}

} // namespace

native_popup_menu::native_popup_menu() : menu(CreatePopupMenu()) {
    if (!menu)
        throw std::runtime_error("unable to create a popup menu");
}

void native_popup_menu::add_item(unsigned id, int parent_id, utils::string_view text) {
    std::uint32_t const command = command_of(id);
    std::wstring const caption = utils::to_wstring(text);
    auto const parent = items.find(command_of(parent_id));
    if (parent == items.end()) {
        AppendMenuW(menu.get(), MF_STRING, command, caption.c_str());
        items[command] = {command, 0, nullptr, menu.get()};
        return;
    }

    menu_item& owner = parent->second;
    if (!owner.submenu) {
        // Owned here until the parent's item holds it; from then on the root destroys it.
        utils::menu_handle made(CreatePopupMenu());
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_SUBMENU;
        info.hSubMenu = made.get();
        if (made && SetMenuItemInfoW(owner.container, owner.command, FALSE, &info))
            owner.submenu = made.release();
    }
    AppendMenuW(owner.submenu, MF_STRING, command, caption.c_str());
    // Copies: the insertion may move the parent's entry.
    HMENU const submenu = owner.submenu;
    std::uint32_t const owner_command = owner.command;
    items[command] = {command, owner_command, nullptr, submenu};
}

void native_popup_menu::add_separator(unsigned id, int parent_id) {
    std::uint32_t const command = command_of(id);
    auto const parent = items.find(command_of(parent_id));
    if (parent == items.end()) {
        AppendMenuW(menu.get(), MF_SEPARATOR, command, nullptr);
        items[command] = {command, 0, nullptr, menu.get()};
        return;
    }
    HMENU const submenu = parent->second.submenu;
    if (!submenu)
        return;
    std::uint32_t const owner_command = parent->second.command;
    AppendMenuW(submenu, MF_SEPARATOR, command, nullptr);
    items[command] = {command, owner_command, nullptr, submenu};
}

void native_popup_menu::enable_item(int id, bool enabled) {
    set_state(id, enabled ? 0u : UINT{MFS_DISABLED | MFS_GRAYED});
}

void native_popup_menu::check_item(int id, bool checked) {
    set_state(id, checked ? UINT{MFS_CHECKED} : 0u);
}

void native_popup_menu::set_state(int id, UINT state) {
    auto const found = items.find(command_of(id));
    if (found == items.end())
        return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    info.fState = state;
    SetMenuItemInfoW(found->second.container, found->second.command, FALSE, &info);
}

int native_popup_menu::track(native_window const& window, math::_vec2<int> position, bool screen) {
    int x = mul_div(position.x, window.dpi.x, 96);
    int y = mul_div(position.y, window.dpi.y, 96);
    if (!screen) {
        math::ivec4 const client = window.get_client_rect();
        x += client.x;
        y += client.y;
    }
    BOOL const command =
        TrackPopupMenuEx(menu.get(), TPM_RETURNCMD, x, y, window_handle(window), nullptr);
    return static_cast<int>(static_cast<std::uint32_t>(command) - 1u);
}

} // namespace lxsdk::ui
