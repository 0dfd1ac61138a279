#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "plugin/host/error_box.h"
#include "tests/plugin/host/box_reader_win.h"

namespace {

using test_support::read_box_of;
using test_support::seen_box;

// A host whose basic suite hands out only the Utility suite with the main window.
struct fake_host {
    static inline HWND main_window = nullptr;
    static inline int acquired = 0;
    static inline int released = 0;
    static inline bool refuse = false;

    static host::error_code get_main_window(void** window) {
        *window = main_window;
        return host::no_error;
    }
    static host::error_code acquire(char const* name, std::int32_t version, void const** suite) {
        static host::utility_suite_11 const utility = [] {
            host::utility_suite_11 table{};
            table.get_main_window = get_main_window;
            return table;
        }();
        if (refuse || std::string(name) != host::utility_suite_11::name ||
            version != host::utility_suite_11::version)
            return 1;
        ++acquired;
        *suite = &utility;
        return host::no_error;
    }
    static host::error_code release(char const*, std::int32_t) {
        ++released;
        return host::no_error;
    }
    static inline host::basic_suite const basic{acquire, release};
};

class error_box_win_test : public testing::Test {
protected:
    void SetUp() override {
        fake_host::main_window =
            CreateWindowExW(0, L"STATIC", L"host main window", WS_OVERLAPPED, 0, 0, 200, 100,
                            nullptr, nullptr, nullptr, nullptr);
        fake_host::acquired = fake_host::released = 0;
        fake_host::refuse = false;
    }
    void TearDown() override { DestroyWindow(fake_host::main_window); }

    // Shows the box on this thread while a helper thread reads and closes it.
    static seen_box show(std::exception const* error, host::basic_suite const* basic) {
        return read_box_of([&] { show_error(error, basic); });
    }
};

TEST_F(error_box_win_test, StandardExceptionShowsItsMessageOnTheHostWindow) {
    std::runtime_error const error("unable to display the file dialog box");
    seen_box const seen = show(&error, &fake_host::basic);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.caption, L"Quorvel exception");
    EXPECT_EQ(seen.text, L"unable to display the file dialog box");
    EXPECT_EQ(seen.owner, fake_host::main_window);
    EXPECT_TRUE(seen.error_icon);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(fake_host::released, fake_host::acquired) << "suites are released before return";
    EXPECT_EQ(fake_host::acquired, 1);
}

TEST_F(error_box_win_test, OtherExceptionShowsGenericTextWithoutOwner) {
    struct {
        host::basic_suite const* basic;
        bool refuse;
        char const* why;
    } const cases[] = {
        {nullptr, false, "no basic suite"},
        {&fake_host::basic, true, "the host refuses the Utility suite"},
    };
    for (auto const& c : cases) {
        fake_host::refuse = c.refuse;
        seen_box const seen = show(nullptr, c.basic);
        ASSERT_TRUE(seen.found) << c.why;
        EXPECT_EQ(seen.caption, L"Quorvel exception") << c.why;
        EXPECT_EQ(seen.text, L"Quorvel has encountered an unrecoverable error.") << c.why;
        EXPECT_EQ(seen.owner, nullptr) << c.why;
    }
}

TEST_F(error_box_win_test, MessageWithBrokenUtf8StillShows) {
    std::runtime_error const error("bad \xff byte \xe2\x82\xac");
    seen_box const seen = show(&error, nullptr);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text, L"bad \xfffd byte \x20ac");
}

} // namespace
