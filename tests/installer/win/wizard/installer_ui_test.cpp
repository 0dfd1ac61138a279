// The installer wizard in its real window, over a real installation system that reads the
// hosts' key of this test prefix and installs into folders under a temporary folder. Each
// case runs inside the wizard's own modal loop, as the program runs it; clicks go through
// the real cursor, and a helper thread answers the modal windows the wizard opens (its
// message popups and the shell's folder dialog) as a user would.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "installer/installer_ui.h"
#include "installer/win/system_win.h"
#include "lxsdk/base/text.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widgets/message_popup.h"
#include "tests/installer/win/host_registry.h"
#include "tests/support/scoped_hook.h"
#include "tests/support/temp_folder.h"
#include "tests/support/win/pump_messages.h"

namespace {

using installer::slot_status;
using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::exists;
using lxsdk::filesystem::testing::read_file;
using lxsdk::filesystem::testing::std_path;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::filesystem::testing::write_file;

constexpr int stuck = -1;
char const* const product = "Quorvel for After Effects";

// What the helper does with one modal window.
enum class answer_kind {
    first_button,  // "OK" or "Yes"
    second_button, // "Cancel" or "No"
    choose_folder, // types `folder` into the shell's dialog and confirms
    cancel_dialog,
};

struct modal_answer {
    std::wstring title;
    answer_kind kind;
    std::wstring folder;
    // Runs on the helper thread once the window is shown, before it is answered.
    std::function<void()> before;
};

// Answers, from a helper thread, the modal windows that the user-interface thread opens,
// in the order given: it waits for a visible top-level window of that thread with the
// title, notes a message popup's text and answers. Any window it was not told of is a
// message popup answered with its second button, so that no case hangs, and is noted.
class modal_answerer {
public:
    explicit modal_answerer(std::vector<modal_answer> script)
        : ui_thread(GetCurrentThreadId()), answers(std::move(script)), helper([this] { run(); }) {}
    modal_answerer(modal_answerer const&) = delete;
    modal_answerer& operator=(modal_answerer const&) = delete;
    ~modal_answerer() { stop(); }

    void stop() {
        stopping = true;
        if (helper.joinable())
            helper.join();
    }

    // The texts of the message popups answered so far, in order.
    std::vector<std::string> texts() {
        std::lock_guard<std::mutex> const lock(guard);
        return seen;
    }
    std::size_t answered() const { return done_count; }
    std::vector<std::wstring> unexpected() {
        std::lock_guard<std::mutex> const lock(guard);
        return strays;
    }

private:
    struct search {
        std::wstring const* title;
        std::wstring found_title;
        HWND hit;
    };

    static BOOL CALLBACK find(HWND window, LPARAM p) {
        auto* state = reinterpret_cast<search*>(p);
        wchar_t text[256]{};
        // Without a message: the user-interface thread is in a modal loop.
        InternalGetWindowText(window, text, 256);
        if (!IsWindowVisible(window) || !IsWindowEnabled(window))
            return TRUE;
        if (state->title ? *state->title != text : !popup_of(window))
            return TRUE;
        state->hit = window;
        state->found_title = text;
        return FALSE;
    }

    // The toolkit's message popup behind a platform window, if it is one.
    static lxsdk::ui::MessagePopup* popup_of(HWND window) {
        wchar_t class_name[64]{};
        GetClassNameW(window, class_name, 64);
        if (!std::wstring_view(class_name).starts_with(L"LXSDK_WINDOW_CLASS"))
            return nullptr;
        auto* native =
            reinterpret_cast<lxsdk::ui::native_window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return native ? dynamic_cast<lxsdk::ui::MessagePopup*>(native->owner) : nullptr;
    }

    static void press(HWND window, WPARAM key) {
        PostMessageW(window, WM_KEYDOWN, key, 0);
        PostMessageW(window, WM_KEYUP, key, 0);
    }

    HWND wait_for(std::wstring const* title) {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stopping && std::chrono::steady_clock::now() < deadline) {
            search s{title, {}, nullptr};
            EnumThreadWindows(ui_thread, find, reinterpret_cast<LPARAM>(&s));
            if (s.hit)
                return s.hit;
            Sleep(20);
        }
        return nullptr;
    }

    void answer(HWND window, modal_answer const& a) {
        if (a.before)
            a.before();
        switch (a.kind) {
        case answer_kind::first_button:
        case answer_kind::second_button: {
            if (lxsdk::ui::MessagePopup* popup = popup_of(window)) {
                std::lock_guard<std::mutex> const lock(guard);
                seen.push_back(popup->text);
            }
            // The first button has the focus; Escape is the second's answer.
            press(window, a.kind == answer_kind::first_button ? VK_RETURN : VK_ESCAPE);
            break;
        }
        case answer_kind::choose_folder:
            SetDlgItemTextW(window, file_name_box, a.folder.c_str());
            PostMessageW(window, WM_COMMAND, IDOK, 0);
            break;
        case answer_kind::cancel_dialog:
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            break;
        }
    }

    void run() {
        for (modal_answer const& a : answers) {
            HWND const window = wait_for(&a.title);
            if (!window)
                return;
            answer(window, a);
            // Until it is gone, so that the next step never finds the same window.
            while (!stopping && IsWindow(window) && IsWindowVisible(window))
                Sleep(10);
            ++done_count;
        }
        while (!stopping) {
            if (HWND const stray = wait_for(nullptr)) {
                search s{nullptr, {}, nullptr};
                EnumThreadWindows(ui_thread, find, reinterpret_cast<LPARAM>(&s));
                {
                    std::lock_guard<std::mutex> const lock(guard);
                    strays.push_back(s.found_title);
                }
                press(stray, VK_ESCAPE);
                while (!stopping && IsWindow(stray) && IsWindowVisible(stray))
                    Sleep(10);
            }
        }
    }

    static constexpr int file_name_box = 1152;
    DWORD ui_thread;
    std::vector<modal_answer> answers;
    std::mutex guard;
    std::vector<std::string> seen;
    std::vector<std::wstring> strays;
    std::atomic<std::size_t> done_count{0};
    std::atomic<bool> stopping{false};
    std::thread helper;
};

// Hosts registered for the case, each with a plug-in folder under a temporary folder; the
// machine's data folder is removed before and after, since a successful run creates it.
class Wizard : public ::testing::Test {
protected:
    Wizard() {
        host_registry::remove_hosts();
        remove_data_folder();
        InstallerUI::progress_counter = 0;
    }
    ~Wizard() override {
        host_registry::remove_hosts();
        remove_data_folder();
    }

    static file_path data_folder() {
        return lxsdk::filesystem::get_common_app_data_folder().append(file_path("Lumivex"));
    }
    static void remove_data_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(std_path(data_folder()), ignored);
    }

    // A host version in the registry; its plug-in folder is made unless it is to be missing.
    file_path add_host(std::wstring const& version, bool folder_made = true) {
        file_path const plugins = root / (hosts_folder + "/AE " + lxsdk::utils::to_utf8(version) +
                                          "/Support Files/Plug-ins");
        if (folder_made)
            std::filesystem::create_directories(std_path(plugins));
        host_registry::add_host(version, plugins.native());
        return plugins;
    }
    static file_path installed_plugin(file_path const& plugins) {
        return plugins.append(file_path("Lumivex/Quorvel.aex"));
    }
    static file_path installed_script(file_path const& scripts) {
        return scripts.append(file_path("ScriptUI Panels/Quorvel.jsx"));
    }
    static file_path scripts_of(file_path const& plugins) {
        return plugins.stem().append(file_path("Scripts"));
    }

    // Runs the wizard modally with `body` running inside its loop once it is on the screen;
    // answers the modal result, or `stuck` when the body ended without ending the wizard.
    int run(InstallerUI& wizard, std::function<void()> const& body) {
        using lxsdk::ui::event_info;
        lxsdk::ui::widget& wizard_root = wizard.get_root_widget();
        bool started = false;
        lxsdk::ui::event_manager::instance().add_event(
            &wizard_root, this_owner(), lxsdk::ui::event_type::timer, [&](event_info const& info) {
                // The platform timer ticks again while the body runs its nested loops.
                if (info.value != body_timer || started)
                    return;
                started = true;
                body();
                if (wizard.native_window->modal)
                    wizard.end_modal(stuck);
            });
        wizard_root.add_timer(body_timer, 10, true);
        int const result = wizard.show_modal();
        lxsdk::ui::event_manager::instance().remove_events(&owner);
        return result;
    }

    // A press and release of the left button over the widget, through the real cursor.
    static void click(InstallerUI& wizard, lxsdk::ui::widget const& target) {
        auto const hwnd = static_cast<HWND>(wizard.native_window->hwnd);
        POINT at{0, 0};
        ClientToScreen(hwnd, &at);
        auto const origin = target.calc_absolute_pos();
        SetCursorPos(at.x + origin.x + target.rect.w / 2, at.y + origin.y + target.rect.h / 2);
        for (UINT message :
             {UINT{WM_MOUSEMOVE}, UINT{WM_MOUSEMOVE}, UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}})
            SendMessageW(hwnd, message, 0, 0);
    }

    // Handles messages (the progress ticks among them) until the predicate holds; false
    // when it never did.
    static bool pump_until(std::function<bool()> const& holds,
                           std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        auto const deadline = std::chrono::steady_clock::now() + limit;
        while (!holds()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            pump_messages();
            Sleep(10);
        }
        return true;
    }

    static bool on_page(InstallerUI const& wizard, int page) {
        for (std::size_t p = 0; p < wizard.pages.size(); ++p)
            if (wizard.pages[p].shown != (static_cast<int>(p) == page))
                return false;
        return wizard.current_page == page;
    }

    static std::string version(char const* name) { return std::string(product) + " " + name; }

    lxsdk::ui::event_object* this_owner() { return &owner; }

    static constexpr std::uint32_t body_timer = 77;
    lxsdk::ui::event_object owner;
    temp_folder root;
    // Where add_host makes the hosts' folders, under `root`.
    std::string hosts_folder = "hosts";
};

TEST_F(Wizard, GoesFromWelcomeToASuccessfulInstallAndBackWhereItMay) {
    file_path const cc = add_host(L"12");
    file_path const cc2014 = add_host(L"13");
    file_path const cc2015 = add_host(L"13.5");
    InstallerUI wizard;
    int const result = run(wizard, [&] {
        ASSERT_TRUE(on_page(wizard, InstallerUI::welcome_page));
        EXPECT_FALSE(wizard.back_button.enabled);
        EXPECT_TRUE(wizard.next_button.enabled);

        click(wizard, wizard.next_button);
        ASSERT_TRUE(on_page(wizard, InstallerUI::versions_page));
        EXPECT_TRUE(wizard.back_button.enabled);
        struct box_row {
            std::size_t slot;
            int y;
            bool ticked;
        };
        for (box_row const& row : {box_row{5, 55, true}, box_row{6, 80, true},
                                   box_row{7, 105, true}, box_row{9, 130, false}}) {
            lxsdk::ui::CheckBox const& box = wizard.version_boxes[row.slot];
            EXPECT_TRUE(box.created) << row.slot;
            EXPECT_EQ(box.rect, (lxsdk::math::ivec4{20, row.y, 290, 25})) << row.slot;
            EXPECT_EQ(box.state, row.ticked) << row.slot;
            EXPECT_EQ(box.caption, installer::host_version_names[row.slot]);
        }
        EXPECT_FALSE(wizard.version_boxes[8].created) << "no box for a slot not detected";
        EXPECT_FALSE(wizard.plugin_path_button.shown) << "Custom starts unticked";

        // Unticking one version leaves it out of the summary and the run.
        click(wizard, wizard.version_boxes[6]);
        EXPECT_FALSE(wizard.selected[6]);
        click(wizard, wizard.next_button);
        ASSERT_TRUE(on_page(wizard, InstallerUI::summary_page));
        EXPECT_EQ(wizard.summary_text.text,
                  "Installing Quorvel on:\n\nCC:\n[Plugin] " +
                      cc.append(file_path("Lumivex")).to_string() + "\n[Script] " +
                      scripts_of(cc).to_string() + "\n\nCC2015:\n[Plugin] " +
                      cc2015.append(file_path("Lumivex")).to_string() + "\n[Script] " +
                      scripts_of(cc2015).to_string() + "\n\n");

        click(wizard, wizard.back_button);
        EXPECT_TRUE(on_page(wizard, InstallerUI::versions_page));
        click(wizard, wizard.back_button);
        EXPECT_TRUE(on_page(wizard, InstallerUI::welcome_page));
        EXPECT_FALSE(wizard.back_button.enabled);
        click(wizard, wizard.back_button);
        EXPECT_TRUE(on_page(wizard, InstallerUI::welcome_page)) << "a disabled Back does nothing";

        click(wizard, wizard.next_button);
        click(wizard, wizard.next_button);
        click(wizard, wizard.next_button);
        ASSERT_TRUE(on_page(wizard, InstallerUI::progress_page));
        EXPECT_FALSE(wizard.back_button.enabled);
        EXPECT_FALSE(wizard.next_button.enabled);
        EXPECT_EQ(wizard.installing_title.text,
                  "Installing Quorvel for After Effects, please wait...");
        ASSERT_TRUE(pump_until([&] { return wizard.finished; }));
        EXPECT_EQ(wizard.installing_title.text,
                  "Quorvel for After Effects was successfully installed.");
        EXPECT_EQ(wizard.progress_text.text,
                  version("CC") + " installed.\n" + version("CC2015") +
                      " installed.\n\n\n\nClick Finish to close the installer.");
        EXPECT_EQ(wizard.cancel_button.caption, "Finish");
        EXPECT_FALSE(wizard.worker.joinable()) << "joined once the run ended";
        for (file_path const& host : {cc, cc2015}) {
            EXPECT_TRUE(exists(installed_plugin(host)));
            EXPECT_TRUE(exists(installed_script(scripts_of(host))));
        }
        EXPECT_FALSE(exists(installed_plugin(cc2014)));

        click(wizard, wizard.cancel_button);
    });
    EXPECT_EQ(result, 1) << "Finish closes at once";
}

TEST_F(Wizard, NextWaitsForAVersionAndForBothCustomFolders) {
    temp_folder const custom;
    file_path const plugins = custom / "Plug-ins";
    file_path const scripts = custom / "Scripts";
    std::filesystem::create_directories(std_path(plugins));
    std::filesystem::create_directories(std_path(scripts));
    InstallerUI wizard;
    lxsdk::ui::CheckBox& custom_box = wizard.version_boxes[installer::custom_slot];
    int const result = run(wizard, [&] {
        click(wizard, wizard.next_button);
        ASSERT_TRUE(on_page(wizard, InstallerUI::versions_page));
        EXPECT_EQ(custom_box.rect, (lxsdk::math::ivec4{20, 55, 290, 25})) << "the only box";
        EXPECT_EQ(wizard.plugin_path_button.rect, (lxsdk::math::ivec4{20, 85, 90, 15}));
        EXPECT_EQ(wizard.script_path_button.rect, (lxsdk::math::ivec4{120, 85, 90, 15}));
        EXPECT_EQ(wizard.custom_plugin_label.rect.y, 105);
        EXPECT_EQ(wizard.custom_script_label.rect.y, 155);
        EXPECT_FALSE(wizard.next_button.enabled) << "nothing ticked";

        click(wizard, custom_box);
        EXPECT_TRUE(wizard.plugin_path_button.shown);
        EXPECT_TRUE(wizard.custom_script_label.shown);
        EXPECT_FALSE(wizard.next_button.enabled) << "Custom without its folders";

        {
            modal_answerer answers(
                {{L"Custom Folder", answer_kind::cancel_dialog, {}, {}},
                 {L"Custom Folder", answer_kind::choose_folder, plugins.native(), {}}});
            click(wizard, wizard.plugin_path_button);
            EXPECT_TRUE(wizard.custom_plugin_path.empty()) << "a cancelled dialog keeps nothing";
            click(wizard, wizard.plugin_path_button);
            answers.stop();
            EXPECT_EQ(answers.answered(), 2u);
        }
        EXPECT_EQ(wizard.custom_plugin_path, plugins);
        EXPECT_EQ(wizard.custom_plugin_label.text, "Custom Plugin Path: " + plugins.to_string());
        EXPECT_FALSE(wizard.next_button.enabled) << "the script folder is still missing";

        {
            modal_answerer answers(
                {{L"Custom Folder", answer_kind::choose_folder, scripts.native(), {}}});
            click(wizard, wizard.script_path_button);
        }
        EXPECT_EQ(wizard.custom_script_label.text, "Custom Script Path: " + scripts.to_string());
        EXPECT_TRUE(wizard.next_button.enabled);

        // Unticked, the folders stay chosen for the next tick.
        click(wizard, custom_box);
        EXPECT_FALSE(wizard.plugin_path_button.shown);
        EXPECT_FALSE(wizard.custom_plugin_label.shown);
        EXPECT_FALSE(wizard.next_button.enabled);
        click(wizard, custom_box);
        EXPECT_TRUE(wizard.custom_plugin_label.shown);
        EXPECT_TRUE(wizard.next_button.enabled);

        click(wizard, wizard.next_button);
        EXPECT_EQ(wizard.summary_text.text, "Installing Quorvel on:\n\nCustom:\n[Plugin] " +
                                                plugins.append(file_path("Lumivex")).to_string() +
                                                "\n[Script] " + scripts.to_string() + "\n\n");
        click(wizard, wizard.next_button);
        ASSERT_TRUE(pump_until([&] { return wizard.finished; }));
        EXPECT_EQ(wizard.progress_text.text, version("Custom") +
                                                 " installed.\n\n\n\nClick Finish to close the "
                                                 "installer.");
        EXPECT_TRUE(exists(installed_plugin(plugins)));
        EXPECT_TRUE(exists(installed_script(scripts)));
        click(wizard, wizard.cancel_button);
    });
    EXPECT_EQ(result, 1);
}

bool overlap(lxsdk::math::ivec4 const& a, lxsdk::math::ivec4 const& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every count of boxes, one to ten: each box, both folder buttons and both labels inside the
// page and none over another, every box tall enough for its text and every label for two
// lines of a folder.
TEST(WizardVersionsLayout, EveryCountOfBoxesKeepsTheFolderButtonsAndLabelsOnThePage) {
    lxsdk::math::ivec4 const page{0, 0, InstallerUI::page_rect.w, InstallerUI::page_rect.h};
    for (int count = 1; count <= static_cast<int>(installer::slot_count); ++count) {
        SCOPED_TRACE(std::to_string(count) + " boxes");
        InstallerUI::versions_layout const l = InstallerUI::lay_out_versions(count);
        ASSERT_EQ(l.boxes.size(), static_cast<std::size_t>(count));
        std::vector<std::pair<std::string, lxsdk::math::ivec4>> parts = {
            {"the plug-in folder's button", l.plugin_button},
            {"the script folder's button", l.script_button},
            {"the plug-in folder's label", l.plugin_label},
            {"the script folder's label", l.script_label},
        };
        for (std::size_t k = 0; k < l.boxes.size(); ++k) {
            parts.push_back({"box " + std::to_string(k), l.boxes[k]});
            EXPECT_GE(l.boxes[k].h, 18) << k;
        }
        EXPECT_GE(l.plugin_label.h, 30);
        EXPECT_GE(l.script_label.h, 30);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            lxsdk::math::ivec4 const& r = parts[i].second;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= page.w && r.y + r.h <= page.h)
                << parts[i].first << " leaves the page";
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(r, parts[j].second))
                    << parts[i].first << " lies over " << parts[j].first;
        }
    }
}

// The real page with the hosts found and Custom: the widgets are where the layout puts them.
TEST_F(Wizard, TheVersionsPagePlacesItsWidgetsAsLaidOutForTheHostsFound) {
    std::vector<wchar_t const*> const found = {L"10.0", L"10.5", L"11",  L"12",
                                               L"13",   L"13.5", L"13.8"};
    for (std::size_t hosts : {std::size_t{0}, std::size_t{4}, found.size()}) {
        SCOPED_TRACE(std::to_string(hosts) + " hosts");
        host_registry::remove_hosts();
        hosts_folder = "hosts" + std::to_string(hosts);
        for (std::size_t k = 0; k < hosts; ++k)
            add_host(found[k]);
        InstallerUI wizard;
        InstallerUI::versions_layout const l =
            InstallerUI::lay_out_versions(static_cast<int>(hosts) + 1);
        std::size_t k = 0;
        for (std::size_t slot = 0; slot < installer::slot_count; ++slot) {
            lxsdk::ui::CheckBox const& box = wizard.version_boxes[slot];
            if (!box.created)
                continue;
            ASSERT_LT(k, l.boxes.size());
            EXPECT_EQ(box.rect, l.boxes[k]) << installer::host_version_names[slot];
            ++k;
        }
        EXPECT_EQ(k, hosts + 1) << "a box per host and Custom";
        EXPECT_EQ(wizard.plugin_path_button.rect, l.plugin_button);
        EXPECT_EQ(wizard.script_path_button.rect, l.script_button);
        EXPECT_EQ(wizard.custom_plugin_label.rect, l.plugin_label);
        EXPECT_EQ(wizard.custom_script_label.rect, l.script_label);
    }
}

TEST_F(Wizard, RetryInstallsOnlyTheFailedVersionAndThoseAfterIt) {
    struct retry_case {
        char const* name;
        answer_kind answer;
        char const* outcome;
    };
    retry_case const cases[] = {
        {"retried", answer_kind::first_button,
         "Quorvel for After Effects was successfully installed."},
        {"given up", answer_kind::second_button,
         "Some components of Quorvel for After Effects were not correctly installed."},
    };
    for (retry_case const& test : cases) {
        SCOPED_TRACE(test.name);
        host_registry::remove_hosts();
        remove_data_folder();
        hosts_folder = test.name;
        file_path const first = add_host(L"10.0");
        file_path const second = add_host(L"12", false);
        file_path const third = add_host(L"13.8");
        std::string const earlier = "the first run's copy";
        bool const retried = test.answer == answer_kind::first_button;
        InstallerUI wizard;
        modal_answerer answers({{L"Failed to install", test.answer, {}, [&] {
                                     // A copy the retry would replace if it ran the first
                                     // version again, and the folder the second one lacked.
                                     write_file(installed_plugin(first), earlier);
                                     std::filesystem::create_directories(std_path(second));
                                 }}});
        int const result = run(wizard, [&] {
            for (int page = 0; page < 3; ++page)
                click(wizard, wizard.next_button);
            ASSERT_TRUE(pump_until([&] { return wizard.finished; }));
            EXPECT_EQ(wizard.installing_title.text, test.outcome);
            click(wizard, wizard.cancel_button);
        });
        answers.stop();
        EXPECT_EQ(result, 1);
        ASSERT_EQ(answers.texts().size(), 1u);
        EXPECT_EQ(answers.texts()[0],
                  "The installation of Quorvel for After Effects CC failed!\n\n"
                  "Could not create the plugin file (Error code: 40).\n"
                  " - Make sure that After Effects is closed\n"
                  " - Make sure you have enough disk space.\n"
                  " - Make sure you have administrative privileges."
                  "\n\nPlease contact support if you continue to have trouble.\n\n"
                  "Do you want to retry?");
        EXPECT_TRUE(answers.unexpected().empty()) << "one popup only";
        EXPECT_EQ(read_file(installed_plugin(first)), earlier) << "never installed twice";
        EXPECT_EQ(exists(installed_plugin(second)), retried);
        EXPECT_EQ(exists(installed_plugin(third)), retried);
        std::string const lines =
            retried ? version("CS5") + " installed.\n" + version("CC") + " installed.\n" +
                          version("CC2015.3") + " installed.\n"
                    : version("CS5") + " installed.\n" + version("CC") + " failed to install!\n";
        EXPECT_EQ(wizard.progress_text.text, lines + "\n\n\nClick Finish to close the installer.");
    }
}

TEST_F(Wizard, CancelAsksFirstAndTheCloseBoxDoesNot) {
    struct cancel_case {
        char const* name;
        std::vector<answer_kind> answers; // to each "Exit Installer" in turn
        bool close_box;
        int result;
    };
    cancel_case const cases[] = {
        {"declined, then confirmed",
         {answer_kind::second_button, answer_kind::first_button},
         false,
         1},
        {"the close box", {}, true, 0},
    };
    for (cancel_case const& test : cases) {
        SCOPED_TRACE(test.name);
        InstallerUI wizard;
        std::vector<modal_answer> script;
        for (answer_kind kind : test.answers)
            script.push_back({L"Exit Installer", kind, {}, {}});
        modal_answerer answers(script);
        int const result = run(wizard, [&] {
            click(wizard, wizard.next_button);
            if (test.close_box) {
                SendMessageW(static_cast<HWND>(wizard.native_window->hwnd), WM_CLOSE, 0, 0);
                return;
            }
            click(wizard, wizard.cancel_button);
            EXPECT_TRUE(wizard.native_window->modal) << "a declined Cancel keeps the wizard";
            EXPECT_TRUE(on_page(wizard, InstallerUI::versions_page));
            click(wizard, wizard.cancel_button);
        });
        answers.stop();
        EXPECT_EQ(result, test.result);
        std::vector<std::string> const expected(
            test.answers.size(),
            "Are you sure you want to cancel Quorvel for After Effects installation?");
        EXPECT_EQ(answers.texts(), expected);
        EXPECT_TRUE(answers.unexpected().empty());
    }
}

// The run ends between the two reads of one progress tick: the codes are read while the
// slot still installs, the failure and `done` are stored, then `done` is read. Only a seam on
// the read can place the end there; the worker and its codes are real.
std::atomic<bool> release_reader{false};
int reads = 0;

slot_status read_then_end_run(installer::System const& system) {
    slot_status const codes = system.get_status();
    ++reads;
    if (!release_reader && codes[5] == installer::installing) {
        release_reader = true;
        while (!system.done.load(std::memory_order_acquire))
            Sleep(1);
    }
    return codes;
}

int unpack_after_first_read(void const*, std::uint64_t, file_path const&) {
    while (!release_reader)
        Sleep(1);
    return 22; // inflate failed
}

TEST_F(Wizard, AFailureStoredBetweenTheReadsOfATickIsNeverShownAsInstalled) {
    add_host(L"12");
    release_reader = false;
    reads = 0;
    scoped_setting<InstallerUI::status_reader, decltype(&InstallerUI::set_status_reader)> const
        reader(&InstallerUI::set_status_reader, &read_then_end_run);
    scoped_setting<installer::package_unpacker, decltype(&installer::set_package_unpacker)> const
        unpacker(&installer::set_package_unpacker, &unpack_after_first_read);
    InstallerUI wizard;
    modal_answerer answers({{L"Failed to install", answer_kind::second_button, {}, {}}});
    run(wizard, [&] {
        for (int page = 0; page < 3; ++page)
            click(wizard, wizard.next_button);
        ASSERT_TRUE(pump_until([&] { return wizard.finished; }));
        EXPECT_GE(reads, 2) << "the tick that read the stale codes did not end the run";
        EXPECT_EQ(wizard.installing_title.text,
                  "Some components of Quorvel for After Effects were not correctly installed.");
    });
    answers.stop();
    EXPECT_EQ(answers.answered(), 1u) << "the failure's popup";
}

TEST_F(Wizard, ARetryStartsFromAResetStateBeforeItsWorkerRuns) {
    file_path const plugins = add_host(L"12", false);
    InstallerUI wizard;
    modal_answerer answers({{L"Failed to install", answer_kind::second_button, {}, [&] {
                                 std::filesystem::create_directories(std_path(plugins));
                             }}});
    run(wizard, [&] {
        for (int page = 0; page < 3; ++page)
            click(wizard, wizard.next_button);
        ASSERT_TRUE(pump_until([&] { return wizard.finished; }));
        ASSERT_EQ(wizard.system.get_status()[5], installer::plugin_file_create_failed);
        wizard.selected[5] = true;
        wizard.start_install();
        // Whether or not the new worker has stored anything yet.
        EXPECT_FALSE(wizard.system.done.load(std::memory_order_acquire));
        EXPECT_NE(wizard.system.get_status()[5], installer::plugin_file_create_failed);
        ASSERT_TRUE(
            pump_until([&] { return wizard.system.get_status()[5] == installer::installed; }));
        ASSERT_TRUE(pump_until([&] { return !wizard.worker.joinable(); }));
    });
    answers.stop();
    EXPECT_TRUE(answers.unexpected().empty()) << "the old failure never came back";
}

std::thread refuse_to_start(std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// A worker that cannot start: the page says so, polls for nothing, and Back leads to the
// summary, from where a run that starts installs.
TEST_F(Wizard, AWorkerThatCannotStartIsShownAndBackLeadsToAnotherTry) {
    file_path const cc = add_host(L"12");
    InstallerUI wizard;
    int const result = run(wizard, [&] {
        {
            scoped_setting<InstallerUI::worker_starter,
                           decltype(&InstallerUI::set_worker_starter)> const
                refused(&InstallerUI::set_worker_starter, &refuse_to_start);
            for (int page = 0; page < 3; ++page)
                click(wizard, wizard.next_button);
        }
        ASSERT_TRUE(on_page(wizard, InstallerUI::progress_page));
        EXPECT_FALSE(wizard.worker.joinable());
        EXPECT_EQ(wizard.installing_title.text, std::string(product) + " could not be installed.");
        EXPECT_EQ(wizard.progress_text.text.rfind("The installation could not be started (", 0), 0u)
            << wizard.progress_text.text;
        EXPECT_TRUE(wizard.back_button.enabled);
        EXPECT_FALSE(wizard.finished);
        unsigned const counter = InstallerUI::progress_counter;
        pump_until([] { return false; }, std::chrono::milliseconds(700));
        EXPECT_EQ(InstallerUI::progress_counter, counter) << "no tick polls a run that never began";

        click(wizard, wizard.back_button);
        ASSERT_TRUE(on_page(wizard, InstallerUI::summary_page));
        click(wizard, wizard.next_button);
        ASSERT_TRUE(pump_until([&] { return wizard.finished; }));
        EXPECT_EQ(wizard.installing_title.text,
                  std::string(product) + " was successfully installed.");
        click(wizard, wizard.cancel_button);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(exists(installed_plugin(cc)));
}

// A run that fails once released; until then it keeps the wizard on its progress page.
std::atomic<bool> release_run{false};

int unpack_once_released(void const*, std::uint64_t, file_path const&) {
    while (!release_run)
        Sleep(1);
    return 22; // inflate failed
}

// Cancel while a run is under way. The question may stay open past the run's end (the run is
// released and done while it is shown, and three ticks' time passes): no tick runs under it,
// so its failure never opens over it. Declined, the page goes on and reports the failure;
// confirmed, the wizard says that it is finishing and ends once the run has.
TEST_F(Wizard, CancelDuringARunHoldsTheProgressUnderTheQuestionAndEndsOnceTheRunHas) {
    struct cancel_case {
        char const* name;
        answer_kind answer;
        bool ends_under_question; // the run ends while the question is open
    };
    cancel_case const cases[] = {
        {"declined", answer_kind::second_button, true},
        {"confirmed after the run ended", answer_kind::first_button, true},
        {"confirmed while it runs", answer_kind::first_button, false},
    };
    scoped_setting<installer::package_unpacker, decltype(&installer::set_package_unpacker)> const
        unpacker(&installer::set_package_unpacker, &unpack_once_released);
    for (cancel_case const& test : cases) {
        SCOPED_TRACE(test.name);
        host_registry::remove_hosts();
        remove_data_folder();
        hosts_folder = test.name;
        add_host(L"12");
        release_run = false;
        InstallerUI wizard;
        std::vector<modal_answer> script = {{L"Exit Installer", test.answer, {}, [&] {
                                                 if (!test.ends_under_question)
                                                     return;
                                                 release_run = true;
                                                 while (!wizard.system.done.load())
                                                     Sleep(5);
                                                 Sleep(600);
                                             }}};
        if (test.answer == answer_kind::second_button)
            script.push_back({L"Failed to install", answer_kind::second_button, {}, {}});
        modal_answerer answers(script);
        std::string finishing_title;
        bool cancel_enabled = true;
        int const result = run(wizard, [&] {
            for (int page = 0; page < 3; ++page)
                click(wizard, wizard.next_button);
            click(wizard, wizard.cancel_button);
            finishing_title = wizard.installing_title.text;
            cancel_enabled = wizard.cancel_button.enabled;
            release_run = true;
            ASSERT_TRUE(
                pump_until([&] { return wizard.finished || !wizard.native_window->modal; }));
            if (wizard.finished)
                click(wizard, wizard.cancel_button);
        });
        answers.stop();
        EXPECT_EQ(result, 1);
        EXPECT_EQ(answers.answered(), script.size());
        EXPECT_TRUE(answers.unexpected().empty()) << "nothing opened over the question";
        if (test.answer == answer_kind::second_button) {
            EXPECT_EQ(wizard.installing_title.text,
                      "Some components of Quorvel for After Effects were not correctly installed.");
        } else if (!test.ends_under_question) {
            EXPECT_EQ(finishing_title,
                      "Finishing the installation of Quorvel for After Effects, please wait...");
            EXPECT_FALSE(cancel_enabled) << "the wizard is already on its way out";
        }
        EXPECT_FALSE(wizard.worker.joinable()) << "the run has ended and been joined";
    }
}

} // namespace
