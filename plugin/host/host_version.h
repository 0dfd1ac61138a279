#pragma once

#include <cstdint>
#include <optional>

#include "lxsdk/ui/keyboard.h"

// What the plug-in derives from the host's API version and from the chord setting.

// 0 for the newest hosts (and any version not known here) up to 4 for the oldest.
int host_version_code(std::int32_t major_version, std::int32_t minor_version);

// The folder under Documents\Adobe that holds the user's presets for a version code; a code
// outside 0 to 4 is taken as 0.
char const* user_preset_folder_name(int code);

// The keys of a chord: the modifier is tested for being held, the key for going down.
struct chord_keys {
    lxsdk::ui::keyboard::key modifier;
    lxsdk::ui::keyboard::key pressed;

    friend bool operator==(chord_keys const&, chord_keys const&) = default;
};

// The chord of a shortcut setting; none for a value outside 0 to 3, which disables it.
std::optional<chord_keys> chord_for(std::int32_t shortcut);
