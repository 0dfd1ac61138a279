// What the Cocoa backend leaves out answers as if nothing were there: no menu, no
// clipboard, no drag, no input method; the save dialog fails rather than seem cancelled.

#include <gtest/gtest.h>

#include <stdexcept>

#include "lxsdk/ui/clipboard.h"
#include "lxsdk/ui/file_browser.h"
#include "lxsdk/ui/file_drag.h"
#include "lxsdk/ui/ime.h"
#include "lxsdk/ui/popup_menu.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {
namespace {

TEST(CocoaInertServices, AnswerAsIfNothingWereThere) {
    window w;
    w.create("inert", {40, 40, 100, 60}, 0);

    popup_menu menu;
    menu.add_item(1, 0, "Copy");
    menu.add_separator(2, 0);
    menu.check_item(1, true);
    EXPECT_EQ(menu.track(*w.native_window, {10, 10}, false), -1) << "dismissed";

    clipboard::set_text("copied");
    EXPECT_EQ(clipboard::get_text(), "");
    EXPECT_THROW(clipboard::set_text("\xC3"), std::range_error) << "malformed text is refused";

    EXPECT_FALSE(file_drag::drag_out({filesystem::file_path("a.png")}));

    w.ime->attach({1, 2, 3, 4});
    w.ime->complete();
    w.ime->detach();
    EXPECT_TRUE(w.ime->get_composition().empty());
    EXPECT_EQ(w.ime->get_cursor(), 0);

    EXPECT_THROW(filesystem::file_browser::file_save_dialog(&w, "Save", {}, 0, "a.png"),
                 std::runtime_error);
}

} // namespace
} // namespace lxsdk::ui
