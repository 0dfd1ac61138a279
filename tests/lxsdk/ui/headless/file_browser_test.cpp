// Without a window system a dialog is a failure, never a cancel that looks like a choice.

#include <gtest/gtest.h>

#include <stdexcept>

#include "lxsdk/ui/file_browser.h"

namespace {

TEST(FileBrowserPosix, DialogsFailInsteadOfCancelling) {
    using lxsdk::filesystem::file_browser;
    EXPECT_THROW(file_browser::folder_select_dialog(nullptr, "t", {}), std::runtime_error);
    EXPECT_THROW(file_browser::file_save_dialog(nullptr, "t", {{"PNG", "*.png"}}, 0, "a"),
                 std::runtime_error);
}

} // namespace
