#include "plugin/host/host_platform.h"

std::optional<std::uint32_t> find_effect_command(void*, lxsdk::utils::wide_string const&,
                                                 lxsdk::utils::wide_string const&) {
    return std::nullopt;
}

bool post_menu_command(void*, std::uint32_t) {
    return false;
}

// Without a window system nothing stands in front of the host.
bool is_foreground_window(void*) {
    return true;
}
