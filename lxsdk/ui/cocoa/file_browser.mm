#include "lxsdk/ui/file_browser.h"

#include <stdexcept>

// No dialog is shown here yet; asking for one is a failure, not a cancel, so no caller takes
// it for the user's choice.

namespace lxsdk::filesystem {

file_path file_browser::folder_select_dialog(ui::window const*, utils::string_view,
                                             file_path const&) {
    throw std::runtime_error("unable to create the folder \"select\" dialog box");
}

std::vector<file_path> file_browser::file_save_dialog(ui::window const*, utils::string_view,
                                                      std::vector<file_filter> const&, int,
                                                      utils::string_view) {
    throw std::runtime_error("unable to create the file \"save\" dialog box");
}

} // namespace lxsdk::filesystem
