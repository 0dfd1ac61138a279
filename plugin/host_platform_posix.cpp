#include <unistd.h>

#include <string>

#include "plugin/host_platform.h"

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

lxsdk::filesystem::file_path host_program_path() {
    std::string buffer(256, '\0');
    while (true) {
        ssize_t const length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size())
            return lxsdk::filesystem::file_path(buffer.substr(0, static_cast<std::size_t>(length)));
        buffer.resize(buffer.size() * 2);
    }
}
