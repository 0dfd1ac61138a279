#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "installer/installer_button.h"
#include "installer/system.h"
#include "lxsdk/base/string_view.h"
#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widgets/check_box.h"
#include "lxsdk/ui/widgets/generic_panel.h"
#include "lxsdk/ui/widgets/scroll_bar.h"
#include "lxsdk/ui/widgets/text_label.h"
#include "lxsdk/ui/window.h"

// The installer's one window: a fixed-size wizard of four pages (welcome, host versions,
// summary, progress) over the installation system. It runs on the user-interface thread;
// only the install itself runs on `worker`, which the wizard polls every 200 ms and joins
// before it starts another run or goes away.
class InstallerUI : public lxsdk::ui::window {
public:
    static constexpr int welcome_page = 0;
    static constexpr int versions_page = 1;
    static constexpr int summary_page = 2;
    static constexpr int progress_page = 3;
    static constexpr std::uint32_t progress_timer = 1;
    // The window's place and client size, the pages' area and the buttons in it, in 96-dpi
    // units; a program that walks the wizard from outside (tools/installer_walk) finds its
    // buttons and watches its pages by these.
    static constexpr lxsdk::math::ivec4 window_rect{600, 200, 500, 360};
    static constexpr lxsdk::math::ivec4 page_rect{170, 50, 320, 250};
    static constexpr lxsdk::math::ivec4 back_button_rect{200, 320, 85, 30};
    static constexpr lxsdk::math::ivec4 next_button_rect{290, 320, 85, 30};
    static constexpr lxsdk::math::ivec4 cancel_button_rect{405, 320, 85, 30};

    // Builds and centres the window, on the welcome page, without showing it: the caller
    // runs it with show_modal.
    InstallerUI();
    // Waits for a run under way to end.
    ~InstallerUI() override;

    void set_page(int page);
    void start_install();

    void draw(lxsdk::ui::event_info const& info);
    void button_clicked(lxsdk::ui::event_info const& info);
    void custom_option_changed(lxsdk::ui::event_info const& info);
    void update_progress(lxsdk::ui::event_info const& info);

    // Where the versions page puts `boxes` check boxes, in the slots' order, and the custom
    // folders' buttons and labels, in the page's units.
    struct versions_layout {
        std::vector<lxsdk::math::ivec4> boxes;
        lxsdk::math::ivec4 plugin_button, script_button, plugin_label, script_label;
    };
    static versions_layout lay_out_versions(int boxes);

    static std::string get_version_caption(lxsdk::utils::string_view name);
    static std::string get_error_text(int status);

    installer::System system;
    std::thread worker;
    lxsdk::ui::bitmap logo;
    std::array<lxsdk::ui::GenericPanel, 4> pages;
    std::uint32_t progress_handler = 0;
    lxsdk::ui::TextLabel title;
    lxsdk::ui::TextLabel welcome_text;
    lxsdk::ui::TextLabel summary_intro;
    lxsdk::ui::TextLabel summary_text;
    lxsdk::ui::TextLabel installing_title;
    int current_page = 0;
    InstallerButton back_button;
    InstallerButton next_button;
    InstallerButton cancel_button;
    // Indexed by slot, as are the paths and the boxes; a box exists for every offered slot.
    bool selected[installer::slot_count] = {};
    installer::slot_paths plugin_paths;
    std::array<lxsdk::ui::CheckBox, installer::slot_count> version_boxes;
    lxsdk::filesystem::file_path custom_plugin_path;
    lxsdk::filesystem::file_path custom_script_path;
    InstallerButton plugin_path_button;
    InstallerButton script_path_button;
    lxsdk::ui::TextLabel custom_plugin_label;
    lxsdk::ui::TextLabel custom_script_label;
    lxsdk::ui::TextLabel version_prompt;
    lxsdk::ui::GenericPanel summary_panel;
    lxsdk::ui::ScrollBar summary_bar{lxsdk::ui::scroll_type::vertical, false};
    lxsdk::ui::TextLabel progress_text;
    bool finished = false;
    // The answer of an "Exit Installer" confirmed while a run was under way: the wizard ends
    // with it once the run has ended; 0 otherwise.
    int leave_result = 0;

    static unsigned progress_counter;

    // Test hook: how a progress tick reads the run's codes (System::get_status unless
    // replaced), so that a test can end the run between the tick's reads; answers the one it
    // replaced.
    using status_reader = installer::slot_status (*)(installer::System const& system);
    static status_reader set_status_reader(status_reader reader);
    // Test hook: how a run's worker is started (a std::thread running `run` unless replaced),
    // so that a test can make the start fail; answers the one it replaced.
    using worker_starter = std::thread (*)(std::function<void()> run);
    static worker_starter set_worker_starter(worker_starter starter);

private:
    void init_theme();
    void create_version_page();
    std::string build_summary() const;
    // Next leads on from the versions page only once something is chosen, and a chosen
    // Custom slot has both of its folders.
    void update_next_button();
    bool choice_complete() const;
    void show_custom_options(bool shown);
    void finish(std::string const& outcome);
};
