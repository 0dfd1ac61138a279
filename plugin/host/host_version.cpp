#include "plugin/host/host_version.h"

#include <iterator>

int host_version_code(std::int32_t major_version, std::int32_t minor_version) {
    switch (major_version) {
    case 17:
        return 4;
    case 111:
        return 3;
    case 112:
        return 2;
    case 113:
        return minor_version < 5 ? 1 : 0;
    default:
        return 0;
    }
}

char const* user_preset_folder_name(int code) {
    static char const* const names[] = {"After Effects CC 2015", "After Effects CC 2014",
                                        "After Effects CC", "After Effects CS6",
                                        "After Effects CS5"};
    if (code < 0 || code >= static_cast<int>(std::size(names)))
        return names[0];
    return names[code];
}

std::optional<chord_keys> chord_for(std::int32_t shortcut) {
    using lxsdk::ui::keyboard::key;
    switch (shortcut) {
    case 0:
        return chord_keys{key::left_ctrl, key::space};
    case 1:
        return chord_keys{key::shift, key::space};
    case 2:
        return chord_keys{key::left_ctrl, key::tab};
    case 3:
        return chord_keys{key::shift, key::tab};
    default:
        return std::nullopt;
    }
}
