#pragma once

#include <string>

#include "lxsdk/base/string_view.h"
#include "lxsdk/base/text.h"

// Texts the plug-in hands to the host or takes from it.

// Every '&' doubled: how a literal ampersand stands in a menu item's text.
lxsdk::utils::wide_string escape_ampersands(lxsdk::utils::wide_string const& text);

// The host script that applies the preset file at path to the active layer. The path goes
// into a double-quoted string literal of the script, so a backslash, a quote, a control
// character or a line separator in it is written as an escape: the path reaches the script
// engine as it is, and can never end the literal early.
std::string make_preset_script(lxsdk::utils::string_view path);

// The project's name as the popup shows it: "Unknown" for an empty one, otherwise without a
// final ".aep" in any letter case.
std::string project_display_name(std::string name);
