// The script commands that reach the popup, with the plug-in object's popup built by its
// first idle step and the headless menu answering while it is up.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lxsdk/base/text.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/native_popup_menu.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/utils/shell.h"
#include "plugin/data/effects_settings.h"
#include "plugin/host/error_box.h"
#include "plugin/host/script_entry.h"
#include "plugin/popup/host_request.h"
#include "plugin/popup/quorvel_window.h"
#include "tests/plugin/host/quorvel_fixture.h"
#include "tests/plugin/host/script_arguments.h"
#include "tests/support/scoped_hook.h"

namespace {

using test_support::is_untouched;
using test_support::QuorvelObject;
using test_support::scene_with_a_layer;
using test_support::script_arguments;
using test_support::untouched_result;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace stand_in = lxsdk::ui::stand_in;

// Each test starts with a live popup and an empty host_requests, so a request found there was
// raised by the test's own commands.
class ScriptEntryPopup : public QuorvelObject {
protected:
    void SetUp() override {
        make(scene_with_a_layer());
        plugin->idle();
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use
        // plugin->popup without checking it again.
        ASSERT_TRUE(plugin->popup);
        // The callback holds this. The base's TearDown destroys the plug-in object while listener
        // and host_requests still exist, because members outlive TearDown.
        lxsdk::ui::event_manager::instance().add_event(
            plugin->popup.get(), &listener, lxsdk::ui::event_type::application,
            [this](lxsdk::ui::event_info const& info) { host_requests.push_back(info.value); });
    }

    // The path lies in the folder that make hands over as data_folder, so tests can read back what
    // a command saved.
    lxsdk::filesystem::file_path settings_file() const { return folder / "data/effects_settings"; }

    std::int32_t call(script_arguments arguments, ScriptValue& result) {
        // The entry is built anew for each call, so what one command leaves for the next must be
        // in the plug-in object or in the settings file.
        return ScriptEntry(plugin.get(), settings_file())
            .execute(arguments.data(), arguments.count(), &result);
    }
    // The integer a command answers; a result of another type fails the test.
    std::int32_t integer_of(script_arguments arguments) {
        ScriptValue result = untouched_result();
        EXPECT_EQ(call(std::move(arguments), result), script_api::no_error);
        // This has to be an EXPECT, since ASSERT macros cannot be used in a function that returns
        // a value. After a mismatch the integer returned below means nothing.
        EXPECT_EQ(result.type, script_value_type::integer);
        return result.value.integer;
    }

    lxsdk::ui::event_object listener;
    // The values of the popup's application events, in the order they were raised.
    std::vector<std::uint64_t> host_requests;
};

// A number is cut to its whole part, so 2.9 stores 2, and a text stores 0 even when it reads "3".
// The text case comes between two nonzero ones, so its 0 must have been written over the 2 and
// cannot be a leftover.
TEST_F(ScriptEntryPopup, TheShortcutIsStoredAndSaved) {
    struct {
        script_arguments arguments;
        std::int32_t stored;
    } const cases[] = {{{"shortcut", 2.9}, 2}, {{"shortcut", "3"}, 0}, {{"shortcut", 3.0}, 3}};
    for (auto c : cases) {
        ScriptValue result = untouched_result();
        ASSERT_EQ(call(c.arguments, result), script_api::no_error);
        EXPECT_EQ(result.type, script_value_type::undefined);
        // The chord is checked in three places: the live setting, the file on disk and the answer
        // of a later command.
        EXPECT_EQ(plugin->settings.shortcut, c.stored);
        EXPECT_EQ(EffectsSettings::load_shortcut(settings_file()), c.stored);
        EXPECT_EQ(integer_of({"shortcut_request"}), c.stored);
    }
}

TEST_F(ScriptEntryPopup, NewsAndScreenshotReachThePopup) {
    // The fixture's news address is refused at once, so the count is still missing here. The next
    // lines set it by hand.
    EXPECT_EQ(integer_of({"news"}), -1) << "the news check has no answer";
    plugin->popup->news_count = 4;
    EXPECT_EQ(integer_of({"news"}), 4);

    // "preferences" runs the modal Preferences window, which needs a window system: the
    // host runs answer it and read the live chord it returns.

    // Without a composition the capture ends before it renders anything: only the request
    // reaching the popup is what this checks.
    host->world.active_layer = -1;
    // Both have to be cleared: with no active layer, an active composition would still be taken as
    // the target.
    host->world.active_item = -1;
    ScriptValue result = untouched_result();
    ASSERT_EQ(call({"screenshot"}, result), script_api::no_error);
    EXPECT_EQ(result.type, script_value_type::undefined);
    EXPECT_THAT(host_requests, ElementsAre(static_cast<std::uint64_t>(HostRequest::capture_frame)));
    // An unknown name is no failed call: integer_of also expects no_error, and the answer is the
    // integer -1.
    EXPECT_EQ(integer_of({"Screenshot"}), -1);
    EXPECT_EQ(host_requests.size(), 1u) << "commands are case-sensitive";
}

// What runs while the menu is up, the first time one opens.
std::function<void()> under_menu;
// This is global because answer_under_menu takes no arguments and captures nothing. A test that
// uses it must set it back to 0 first.
int menus_opened = 0;

int answer_under_menu() {
    // The count goes up before under_menu runs, so a menu opened from inside it would count as 2
    // and not run under_menu again.
    if (++menus_opened == 1 && under_menu)
        under_menu();
    return -1;
}

// The outer "export" call opens the menu, whose chooser runs under_menu, so the inner commands
// execute while the outer one is still on the stack.
TEST_F(ScriptEntryPopup, UnderTheExportMenuNoCommandOpensAnotherWindowOrAsksTheHost) {
    std::vector<std::string> opened;
    // The runner notes the file of each request and reports success. It is declared after opened,
    // so it goes away before the vector it refers to.
    scoped_setting<lxsdk::utils::shell_runner, decltype(&lxsdk::utils::set_shell_runner)> const
        shell{lxsdk::utils::set_shell_runner, [&opened](lxsdk::utils::shell_request const& r) {
                  opened.push_back(lxsdk::utils::to_utf8(r.file));
                  return true;
              }};
    scoped_setting<stand_in::menu_chooser, decltype(&stand_in::set_menu_chooser)> const chooser{
        &stand_in::set_menu_chooser, &answer_under_menu};
    menus_opened = 0;
    // The three starting values are ones the checks below reject, so the test also fails if
    // under_menu did not run.
    std::int32_t chord_under_menu = 0;
    std::int32_t shortcut_under_menu = script_api::no_error;
    bool shortcut_result_untouched = false;
    under_menu = [&] {
        // These four commands report no_error even though they do nothing under the menu;
        // "shortcut" below reports a failure instead.
        for (char const* command : {"export", "gallery", "screenshot", "logo"}) {
            ScriptValue result = untouched_result();
            EXPECT_EQ(call({command}, result), script_api::no_error) << command;
        }
        ScriptValue result = untouched_result();
        shortcut_under_menu = call({"shortcut", 3.0}, result);
        shortcut_result_untouched = is_untouched(result);
        chord_under_menu = integer_of({"preferences"});
    };
    // The live chord is set directly to 2, so it can be told from the 3 that is asked for under
    // the menu.
    plugin->settings.shortcut = 2;
    ScriptValue result = untouched_result();
    ASSERT_EQ(call({"export"}, result), script_api::no_error);
    // The function refers to locals of this test and is held by a global, so it has to be dropped
    // before they go out of scope.
    under_menu = nullptr;

    EXPECT_EQ(menus_opened, 1) << "no second menu under the first";
    EXPECT_THAT(host_requests, ElementsAre()) << "no screenshot under the menu";
    EXPECT_THAT(opened, ElementsAre()) << "no products page under the menu";
    EXPECT_EQ(chord_under_menu, 2) << "the chord is not changed under a dialog that may save it, "
                                      "and the Preferences command still answers the live one";
    EXPECT_EQ(shortcut_under_menu, script_api::command_failed)
        << "a chord that could not be changed is no success";
    EXPECT_TRUE(shortcut_result_untouched);
    EXPECT_NE(EffectsSettings::load_shortcut(settings_file()), 3)
        << "the chord was not saved under the menu";
    EXPECT_FALSE(plugin->popup->modal_open());

    // The same command did nothing under the menu. Its one recorded page shows that the recorder
    // works and that the empty list above was due to the menu.
    ASSERT_EQ(call({"logo"}, result), script_api::no_error);
    EXPECT_EQ(opened.size(), 1u) << "once the menu is gone the page opens";
}

TEST_F(ScriptEntryPopup, AFailureInsideACommandEndsInTheErrorBoxAndAFailedCall) {
    host->active_layer_throws = true;
    ScriptValue result = untouched_result();
    ::testing::internal::CaptureStderr();
    // The fake host throws from the layer query that "news" leads to. The call has to turn that
    // into a code, as an escaping exception would fail the test here.
    std::int32_t const code = call({"news"}, result);
    std::string const box = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, script_api::command_failed);
    // This shows that the two codes differ, which the check above cannot tell.
    EXPECT_NE(code, script_api::no_error);
    EXPECT_TRUE(is_untouched(result));
    EXPECT_THAT(box, HasSubstr("the layer query failed"));
}

// The popup's own handlers (a key, a button, a dialog) run inside its window procedures,
// which hand what they catch to the windows' error sink: it shows the same box.
TEST_F(ScriptEntryPopup, AFailureInsideAPopupHandlerEndsInTheSameErrorBox) {
    // The second case throws an int, which carries no message, so the box falls back to the text
    // made for a null message.
    struct {
        std::function<void()> fail;
        std::string shown;
    } const cases[] = {
        {[] { throw std::runtime_error("the save dialog failed"); }, "the save dialog failed"},
        {[] { throw 7; }, error_box_text(nullptr)},
    };
    for (auto const& c : cases) {
        ::testing::internal::CaptureStderr();
        try {
            c.fail();
        } catch (...) {
            // The sink reads the exception being handled, so it has to be called from inside the
            // catch block.
            lxsdk::ui::native_window::report_current_exception();
        }
        std::string const box = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(box, HasSubstr(error_box_caption() + ": " + c.shown));
    }
}

} // namespace
