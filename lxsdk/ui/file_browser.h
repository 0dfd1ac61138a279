#pragma once

#include <string>
#include <vector>

#include "lxsdk/base/string_view.h"
#include "lxsdk/filesystem/file_path.h"

namespace lxsdk::ui {
class window;
}

namespace lxsdk::filesystem {

// One entry of a save dialog's type list, both texts UTF-8: {"PNG files (*.png)", "*.png"}.
struct file_filter {
    std::string name;
    std::string pattern;
};

// The platform's modal dialogs for choosing a folder and a file to save to. They are modal
// to the owner's window when there is one. A cancel gives an empty result; every other
// failure throws std::runtime_error with an English message, and the dialogs themselves
// show nothing. They belong with the user interface (each backend shows its own) but keep
// the namespace their callers name them by.
class file_browser {
public:
    static file_path folder_select_dialog(ui::window const* owner, utils::string_view title,
                                          file_path const& initial_folder);
    // One path, or none when the user cancels. `default_filter` counts from 0.
    static std::vector<file_path> file_save_dialog(ui::window const* owner,
                                                   utils::string_view title,
                                                   std::vector<file_filter> const& filters,
                                                   int default_filter,
                                                   utils::string_view default_name);

    // The extension that a typed name without one gets from a filter's pattern: the pattern
    // without its first two characters ("*.png" gives "png"); none ("") for a pattern too
    // short to have one.
    static std::string default_extension(std::string const& pattern);
};

} // namespace lxsdk::filesystem
