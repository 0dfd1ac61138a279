/*
 * Runs the installation wizard: it collects the versions and folders to install to, shows a
 * summary, starts the run on a worker thread and reports how it went. Buttons move through the
 * pages by set_page, and entering the progress page calls start_install. From then on a timer
 * drives update_progress, which reads the slots' codes, rewrites the page and, when the run has
 * ended, joins the worker and then finishes, retries or leaves. The `selected` flags tie it
 * together: the check boxes work on them, the summary and the run read them, and progress ticks
 * clear those of installed slots.
 */
#include "installer/installer_ui.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/file_browser.h"
#include "lxsdk/ui/image_stream.h"
#include "lxsdk/ui/theme.h"
#include "lxsdk/ui/widgets/message_popup.h"

// Generated at build time from installer/images/banner.png.
namespace installer_images {
extern unsigned char const banner_png[];
extern std::size_t const banner_png_size;
} // namespace installer_images

// Number of dots after the "Installing" lines, running 0, 1, 2, 3 and back to 0. It is static, so
// a retry carries on from where the count stood.
unsigned InstallerUI::progress_counter = 0;

namespace {

// This hook and start_worker are plain file-wide variables without a lock: replace them from the
// user-interface thread, where ticks and start_install read them.
InstallerUI::status_reader read_status = [](installer::System const& system) {
    return system.get_status();
};

InstallerUI::worker_starter start_worker = [](std::function<void()> run) {
    return std::thread(std::move(run));
};

using lxsdk::filesystem::file_path;
using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::event_type;
using lxsdk::ui::theme_style;

constexpr char const* product = "Quorvel";
constexpr char const* version = "1.0";
constexpr char const* product_for_host = "Quorvel for After Effects";
constexpr char const* window_title = "Quorvel for After Effects Installer";
constexpr char const* maker_folder = "Lumivex";
constexpr char const* scripts_folder = "Scripts";

constexpr int progress_period_ms = 200;
constexpr unsigned most_dots = 3;

constexpr vec4 transparent{0.0f, 0.0f, 0.0f, 0.0f};
constexpr vec4 clear_white{1.0f, 1.0f, 1.0f, 0.0f};
constexpr vec4 window_back{0.176f, 0.176f, 0.176f, 1.0f};
constexpr vec4 bar_back{0.275f, 0.275f, 0.275f, 1.0f};
constexpr vec4 bar_line{0.392f, 0.392f, 0.392f, 1.0f};
constexpr vec4 summary_back{0.118f, 0.118f, 0.118f, 1.0f};
constexpr vec4 summary_bar_back{0.208f, 0.208f, 0.208f, 1.0f};
constexpr vec4 label_text{0.784f, 0.784f, 0.784f, 1.0f};
constexpr ivec4 banner_rect{0, 0, 160, 310};

// The versions page: a heading, then one row per box, then the custom folders' buttons and
// labels.
constexpr int first_row_y = 55;
constexpr int row_pitch = 25;
constexpr int path_button_gap = 5;
constexpr int path_button_height = 15;
constexpr int path_label_gap = 20;
constexpr int path_label_height = 50;
// Two lines of a folder's path, the least a label keeps on the page.
constexpr int path_label_least = 30;
// More boxes than this go into two columns, so that the rows keep room for their text.
constexpr int one_column_boxes = 5;

// Packs the raw bytes of a number into the string half of a theme style. The length is given
// explicitly because the bytes may include zeros: an int32 of 2 holds three of them, and a C
// string would end at the first. T is deduced, so the argument's type fixes the size: 15.0f makes
// four bytes, 15.0 would make eight.
template <class T>
theme_style value_style(T value) {
    return {std::string(reinterpret_cast<char const*>(&value), sizeof value), {}};
}

std::string utf8(file_path const& path) {
    return path.to_string();
}

// The one rule for a listed version's script folder: build_summary and start_install both go
// through it, so the summary names the folder the run is given.
file_path script_folder_of(file_path const& plugin_folder) {
    return plugin_folder.stem().append(file_path(scripts_folder));
}

} // namespace

// Widgets are created parent first: the pages on the root, then what sits on them. set_page comes
// last because it touches the pages and the navigation buttons.
InstallerUI::InstallerUI() {
    create(window_title, window_rect, 0);
    init_theme();

    root.set_background(window_back);
    lxsdk::ui::bind_event(&root, event_type::draw, &InstallerUI::draw, this);
    logo.load_image(lxsdk::ui::image_stream{installer_images::banner_png,
                                            installer_images::banner_png_size, 1, 1.0f});

    int const w = root.rect.w;
    int const page_w = page_rect.w;
    int const page_h = page_rect.h;

    title.create(root, {page_rect.x, 0, page_w, page_rect.y});
    title.set_background(transparent);
    title.theme.link("label_font_size", "title_font_size");
    title.theme.link("label_font_weight", "title_font_weight");
    title.set_text(window_title, false, false);

    for (std::size_t p = 0; p < pages.size(); ++p) {
        pages[p].create(root, page_rect);
        pages[p].set_background(p == summary_page ? vec4{0, 0, 1, 0} : transparent);
        pages[p].show(false);
    }

    welcome_text.create(pages[welcome_page], {10, 20, w - 190, 200});
    welcome_text.set_background(transparent);
    welcome_text.theme.link("label_text_valign", "label_intro_text_valign");
    welcome_text.set_text(std::string("This will install ") + product + " " + version + " " +
                              "on your computer.\n\nIt is recommended that you close all other "
                              "applications before continuing.\n\nClick Next to continue, or "
                              "Cancel to exit the installer.",
                          false, false);

    version_prompt.create(pages[versions_page], {0, 0, page_w, 50});
    version_prompt.set_background(clear_white);
    version_prompt.theme.link("label_font_weight", "label_adobe_version_weight");
    version_prompt.set_text(std::string("Select which versions of Adobe After Effects you want to "
                                        "install ") +
                                product + " on:",
                            false, false);
    create_version_page();

    summary_intro.create(pages[summary_page], {0, 15, page_w, 40});
    summary_intro.set_background(clear_white);
    summary_intro.theme.link("label_text_valign", "label_intro_text_valign");
    summary_intro.set_text("Click Next to continue with the installation, or click Back if you "
                           "want to review or change any settings.\n",
                           false, false);
    summary_panel.create(pages[summary_page], {0, 60, page_w, page_h - 60});
    summary_panel.set_background(summary_back);
    summary_bar.create(summary_panel, {page_w - 15, 0, 15, page_h - 60});
    summary_bar.set_background(summary_bar_back);
    summary_bar.step = 10;
    // The text is 800 units high inside a panel of 190 (250 - 60), and the bar scrolls it. Its
    // width of 285 from x = 10 ends at 295, ten units short of the bar at 305.
    summary_text.create(summary_panel, {10, 10, page_w - 35, 800});
    summary_text.set_background(summary_back);
    summary_text.theme.link("label_font_size", "label_path_font_size");
    summary_text.theme.link("label_text_valign", "label_path_text_valign");
    summary_text.set_text("", false, false);
    summary_bar.set_scroll_panel(&summary_text);

    installing_title.create(pages[progress_page], {0, 0, page_w, 25});
    installing_title.set_background(clear_white);
    installing_title.theme.link("label_font_weight", "label_install_weight");
    installing_title.set_text(std::string("Installing ") + product_for_host + ", please wait...",
                              false, false);
    progress_text.create(pages[progress_page], {0, 50, w - 200, page_h - 50});
    progress_text.set_background(clear_white);
    progress_text.theme.link("label_text_valign", "label_path_text_valign");
    progress_text.set_text("", false, false);

    back_button.create(root, back_button_rect);
    back_button.set_text("< Back");
    next_button.create(root, next_button_rect);
    next_button.set_text("Next >");
    cancel_button.create(root, cancel_button_rect);
    cancel_button.set_text("Cancel");
    for (InstallerButton* button : {&back_button, &next_button, &cancel_button})
        lxsdk::ui::bind_event(button, event_type::mouse_up, &InstallerUI::button_clicked, this);

    set_page(welcome_page);
    center_window();
}

// The worker's function uses `system` through `this`. Joining in the body keeps the members alive
// until it has returned; a std::thread destroyed while joinable would also end the program.
InstallerUI::~InstallerUI() {
    if (worker.joinable())
        worker.join();
}

void InstallerUI::init_theme() {
    // Assigning replaces the whole map. The second names in the theme.link calls are keys here, so
    // renaming one means changing both places.
    lxsdk::ui::theme::plugin_map = {
        {"label_font_color", {{}, label_text}},
        {"label_font_name", {"verdana", {}}},
        {"checkbox_font_color", {{}, label_text}},
        {"checkbox_font_name", {"verdana", {}}},
        {"title_font_size", value_style(15.0f)},
        {"title_font_weight", value_style(std::int32_t{2})},
        {"label_intro_text_valign", value_style(std::int32_t{1})},
        {"label_path_text_valign", value_style(std::int32_t{1})},
        {"label_path_font_size", value_style(10.0f)},
        {"label_adobe_version_weight", value_style(std::int32_t{2})},
        {"label_install_weight", value_style(std::int32_t{2})},
    };
}

// Rows keep their pitch while the buttons and both labels, two lines each at the least, stay
// on the page below the last row; with more rows than that the rows close up. More boxes than
// fit one column with room for their text go into two, down the first column first.
InstallerUI::versions_layout InstallerUI::lay_out_versions(int boxes) {
    int const page_w = page_rect.w;
    int const page_h = page_rect.h;
    int const columns = boxes > one_column_boxes ? 2 : 1;
    // Rounds up, so 7 boxes in two columns make 4 rows, holding 4 and 3. The floor of 1 keeps zero
    // boxes from causing a division by zero below.
    int const rows = std::max((boxes + columns - 1) / columns, 1);
    int const below_rows = path_button_gap + path_label_gap + 2 * path_label_least;
    // The page leaves 250 - 55 - 85 = 110 units for the rows: up to four rows get the full 25,
    // five get 22.
    int const pitch = std::min(row_pitch, (page_h - first_row_y - below_rows) / rows);
    int const column_w = (page_w - 30) / columns;

    versions_layout l;
    // k / rows picks the column and k % rows the row. With 7 boxes, k = 5 lands in column 1, row
    // 1: x = 20 + 145 = 165, y = 55 + 25 = 80.
    for (int k = 0; k < boxes; ++k)
        l.boxes.push_back(
            {20 + column_w * (k / rows), first_row_y + pitch * (k % rows), column_w, pitch});
    int const buttons_y = first_row_y + pitch * rows + path_button_gap;
    l.plugin_button = {20, buttons_y, 90, path_button_height};
    l.script_button = {120, buttons_y, 90, path_button_height};
    int const labels_y = buttons_y + path_label_gap;
    // The two labels share what is left, up to 50 each. Five rows put labels_y at 190, which
    // leaves 30 each; one row puts it at 105, and both get the full 50.
    int const label_h = std::min(path_label_height, (page_h - labels_y) / 2);
    l.plugin_label = {20, labels_y, page_w - 40, label_h};
    l.script_label = {20, labels_y + label_h, page_w - 40, label_h};
    return l;
}

// Builds the page from what the system finds: a slot with a plug-in folder gets a box and starts
// out selected, and the Custom slot gets a box regardless.
void InstallerUI::create_version_page() {
    lxsdk::ui::GenericPanel& page = pages[versions_page];

    plugin_paths = system.get_plugin_paths();
    for (std::size_t slot = 0; slot < installer::slot_count; ++slot)
        selected[slot] = !plugin_paths[slot].empty();

    int boxes = 0;
    // Counted first because the layout depends on the total. This test and the one in the next
    // loop must agree: layout.boxes has just this many entries, and k walks them.
    for (std::size_t slot = 0; slot < installer::slot_count; ++slot)
        boxes += !plugin_paths[slot].empty() || slot == installer::custom_slot;
    versions_layout const layout = lay_out_versions(boxes);

    // k counts boxes, not slots, and the two part as soon as a slot is skipped. If slot 1 has no
    // folder, slot 2 takes layout.boxes[1].
    std::size_t k = 0;
    for (std::size_t slot = 0; slot < installer::slot_count; ++slot) {
        if (plugin_paths[slot].empty() && slot != installer::custom_slot)
            continue;
        lxsdk::ui::CheckBox& box = version_boxes[slot];
        box.create(page, layout.boxes[k]);
        box.set_background(transparent);
        box.set_text(installer::host_version_names[slot]);
        box.set_type(lxsdk::ui::check_box_type::box_text_left, 5);
        // The box gets the address of the flag itself; the rest of the wizard reads `selected` and
        // never asks the box.
        box.set_pointer(&selected[slot]);
        lxsdk::ui::bind_event(&box, event_type::value_changed, &InstallerUI::custom_option_changed,
                              this);
        ++k;
    }

    plugin_path_button.create(page, layout.plugin_button);
    plugin_path_button.set_text("Plugin Path");
    script_path_button.create(page, layout.script_button);
    script_path_button.set_text("Script Path");
    custom_plugin_label.create(page, layout.plugin_label);
    custom_script_label.create(page, layout.script_label);
    for (lxsdk::ui::TextLabel* label : {&custom_plugin_label, &custom_script_label}) {
        label->set_background(clear_white);
        label->theme.link("label_font_size", "label_path_font_size");
        label->theme.link("label_text_valign", "label_path_text_valign");
        label->set_text("", false, false);
    }
    for (InstallerButton* button : {&plugin_path_button, &script_path_button})
        lxsdk::ui::bind_event(button, event_type::mouse_up, &InstallerUI::custom_option_changed,
                              this);
    show_custom_options(false);
}

// Only visibility changes: folders picked earlier stay in custom_plugin_path and
// custom_script_path, so ticking Custom again brings them back.
void InstallerUI::show_custom_options(bool shown) {
    plugin_path_button.show(shown);
    script_path_button.show(shown);
    custom_plugin_label.show(shown);
    custom_script_label.show(shown);
}

void InstallerUI::draw(lxsdk::ui::event_info const&) {
    lxsdk::ui::drawer* const d = root.get_drawer();
    if (!d)
        return;
    int const w = root.rect.w;
    int const h = root.rect.h;
    // Painted back to front, each step over the one before. On the 360-unit window the bar starts
    // at y = 310, where the banner ends, and the buttons at y = 320 sit inside it.
    d->set_brush_color(root.theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, w, h});
    d->set_brush_color(bar_back);
    d->draw_rect({0, h - 50, w, 50});
    if (logo.is_loaded())
        d->draw_image(banner_rect, logo, false);
    d->set_pen_style(lxsdk::ui::pen_style::solid);
    d->set_pen_color(bar_line, 1.0f);
    d->draw_line({0, h - 50}, {w, h - 50});
}

// A page outside 0 to 3 is ignored, so button_clicked may pass current_page - 1 or + 1 unchecked.
void InstallerUI::set_page(int page) {
    if (page < welcome_page || page > progress_page)
        return;
    if (page == welcome_page) {
        back_button.enable(false);
    } else if (page == summary_page) {
        // Built at each entry, so that it shows the choices as they stand after a trip back to the
        // versions page.
        summary_text.set_text(build_summary(), false, true);
        back_button.enable(true);
    } else if (page == progress_page) {
        back_button.enable(false);
        next_button.enable(false);
    } else {
        back_button.enable(true);
    }
    // Hide before show: the constructor's first call has both indexes at 0, and the other order
    // would leave that page hidden.
    pages[static_cast<std::size_t>(current_page)].show(false);
    pages[static_cast<std::size_t>(page)].show(true);
    current_page = page;
    if (page == progress_page)
        start_install();
    else
        update_next_button();
}

std::string InstallerUI::build_summary() const {
    std::string text = std::string("Installing ") + product + " on:\n\n";
    for (std::size_t slot = 0; slot < installer::slot_count; ++slot) {
        if (!selected[slot])
            continue;
        bool const custom = slot == installer::custom_slot;
        file_path const plugin = custom ? custom_plugin_path : plugin_paths[slot];
        file_path const script = custom ? custom_script_path : script_folder_of(plugin_paths[slot]);
        text += std::string(installer::host_version_names[slot]) + ":\n";
        // Shows the plug-in folder with the maker's folder appended; start_install hands over the
        // folder without it.
        text += "[Plugin] " + utf8(plugin.append(file_path(maker_folder))) + "\n";
        text += "[Script] " + utf8(script) + "\n";
        text += "\n";
    }
    return text;
}

// Custom ticked with a folder missing blocks the page even when other versions are ticked; so does
// an empty selection.
bool InstallerUI::choice_complete() const {
    if (selected[installer::custom_slot] &&
        (custom_plugin_path.empty() || custom_script_path.empty()))
        return false;
    return std::any_of(std::begin(selected), std::end(selected),
                       [](bool chosen) { return chosen; });
}

void InstallerUI::update_next_button() {
    // On the progress page Next stays as set_page left it, disabled.
    if (current_page == progress_page)
        return;
    next_button.enable(current_page != versions_page || choice_complete());
}

void InstallerUI::button_clicked(lxsdk::ui::event_info const& info) {
    if (info.sender == &back_button) {
        set_page(current_page - 1);
    } else if (info.sender == &next_button) {
        set_page(current_page + 1);
    } else if (info.sender == &cancel_button) {
        // Once finish has run, this button reads Finish: it closes the wizard at once with 1 and
        // asks nothing.
        if (finished) {
            end_modal(1);
            return;
        }
        if (leave_result != 0)
            return;
        // No progress tick runs under the question: it would open its own popups over it,
        // and a retry chosen there would go on unseen once the question is answered.
        bool const running = worker.joinable();
        if (running)
            pages[progress_page].remove_timer(progress_timer);
        lxsdk::ui::MessagePopup confirm;
        confirm.create(this, "Exit Installer",
                       std::string("Are you sure you want to cancel ") + product_for_host +
                           " installation?",
                       lxsdk::ui::msg_button_type::ok_cancel);
        int const result = confirm.show_modal();
        // `running` still holds here: joinable stays true after the run's function has returned,
        // until a tick joins the worker, and no tick ran under the question. The timer comes back
        // whatever the answer, since a later tick has to notice the end of the run.
        if (running)
            pages[progress_page].add_timer(progress_timer, progress_period_ms, false);
        // 0 keeps the wizard open; any other answer becomes the wizard's own modal result, now or
        // after the run.
        if (result == 0)
            return;
        if (!running) {
            end_modal(result);
            return;
        }
        // A run cannot be stopped part-way: the wizard says that it is finishing and ends once
        // the run has.
        leave_result = result;
        installing_title.set_text(std::string("Finishing the installation of ") + product_for_host +
                                      ", please wait...",
                                  false, false);
        cancel_button.enable(false);
    }
}

void InstallerUI::custom_option_changed(lxsdk::ui::event_info const& info) {
    if (info.sender == &plugin_path_button || info.sender == &script_path_button) {
        bool const plugin = info.sender == &plugin_path_button;
        file_path const chosen =
            lxsdk::filesystem::file_browser::folder_select_dialog(this, "Custom Folder", {});
        // An empty path leaves the earlier choice and its label as they were.
        if (!chosen.empty()) {
            (plugin ? custom_plugin_path : custom_script_path) = chosen;
            (plugin ? custom_plugin_label : custom_script_label)
                .set_text((plugin ? "Custom Plugin Path: " : "Custom Script Path: ") + utf8(chosen),
                          false, false);
        }
    } else if (info.sender == &version_boxes[installer::custom_slot]) {
        show_custom_options(selected[installer::custom_slot]);
    }
    update_next_button();
}

// Called on entering the progress page and again for a retry. The worker must not be joinable
// here: assigning to a joinable std::thread ends the program, which is why update_progress joins
// before it retries.
void InstallerUI::start_install() {
    // Also after a run that could not start, whose page said so.
    installing_title.set_text(std::string("Installing ") + product_for_host + ", please wait...",
                              false, false);
    pages[progress_page].add_timer(progress_timer, progress_period_ms, false);
    progress_handler = lxsdk::ui::bind_event(&pages[progress_page], event_type::timer,
                                             &InstallerUI::update_progress, this);

    installer::slot_paths plugin_dirs;
    installer::slot_paths script_dirs;
    for (std::size_t slot = 0; slot < installer::slot_count; ++slot) {
        // On a retry the flags of installed slots are already cleared, so only the remaining ones
        // are given folders again.
        if (!selected[slot])
            continue;
        if (slot == installer::custom_slot) {
            plugin_dirs[slot] = custom_plugin_path;
            script_dirs[slot] = custom_script_path;
        } else {
            plugin_dirs[slot] = plugin_paths[slot];
            script_dirs[slot] = script_folder_of(plugin_paths[slot]);
        }
    }
    // Here and not on the worker: a tick before the worker's first store must not find the
    // previous run's `done` or codes.
    system.prepare_install(plugin_dirs, script_dirs);
    // The lambda copies both path arrays, because the locals are gone once this function returns
    // while the run still reads them. `system` is reached through `this`, which the destructor's
    // join keeps valid.
    try {
        worker = start_worker(
            [this, plugin_dirs, script_dirs] { system.install(plugin_dirs, script_dirs, 1); });
    } catch (std::exception const& e) {
        // No run will ever end, so nothing is left to poll for; the user may go back and try
        // again.
        lxsdk::ui::event_manager::instance().remove_event(progress_handler);
        pages[progress_page].remove_timer(progress_timer);
        installing_title.set_text(std::string(product_for_host) + " could not be installed.", false,
                                  false);
        progress_text.set_text(std::string("The installation could not be started (") + e.what() +
                                   ").\n\nClick Back to try again, or Cancel to exit the "
                                   "installer.",
                               false, false);
        // current_page is still the progress page, so Back leads to the summary, and Next from
        // there comes through start_install again.
        back_button.enable(true);
    }
}

void InstallerUI::update_progress(lxsdk::ui::event_info const&) {
    // `done` first: once it reads true, the codes read after it are the run's last ones, and a
    // failure stored just before the end is never taken for an install still running.
    bool const ended = system.done.load(std::memory_order_acquire);
    std::string const dots(progress_counter, '.');
    installer::slot_status const codes = read_status(system);
    std::string text;
    // slot_count is no valid slot and so means that none failed. With several failures the last
    // one is kept, and the retry question names that one.
    std::size_t failed = installer::slot_count;
    for (std::size_t slot = 0; slot < installer::slot_count; ++slot) {
        int const code = codes[slot];
        std::string const name = installer::host_version_names[slot];
        if (code == installer::not_attempted)
            continue;
        if (code == installer::installing) {
            text += std::string("Installing ") + product_for_host + " " + name + dots + "\n";
        } else if (code == installer::installed) {
            text += get_version_caption(name) + " installed.\n";
            // Leaves the slot out of the folders a retry hands over.
            selected[slot] = false;
        } else {
            text += get_version_caption(name) + " failed to install!\n";
            failed = slot;
        }
    }
    text += "\n";
    progress_text.set_text(text, false, false);

    if (ended) {
        // Unbound before the question below can open: a further tick under it would find `done`
        // still true and ask again.
        lxsdk::ui::event_manager::instance().remove_event(progress_handler);
        // `done` only says that the run is over; the thread must still be joined before a retry
        // assigns a new one or the window goes away.
        if (worker.joinable())
            worker.join();
        // An exit confirmed during the run goes first: neither an outcome nor a retry question is
        // shown.
        if (leave_result != 0) {
            end_modal(leave_result);
            return;
        }
        if (failed == installer::slot_count) {
            finish(std::string(product_for_host) + " was successfully installed.");
        } else {
            lxsdk::ui::MessagePopup retry;
            retry.create(this, "Failed to install",
                         std::string("The installation of ") + product_for_host + " " +
                             installer::host_version_names[failed] + " failed!\n\n" +
                             get_error_text(codes[failed]) +
                             "\n\nPlease contact support if you continue to have trouble.\n\n"
                             "Do you want to retry?",
                         lxsdk::ui::msg_button_type::yes_no);
            if (retry.show_modal() == 1) {
                start_install();
                // A retry that could not start has said so on the page.
                if (!worker.joinable())
                    return;
            } else {
                finish(std::string("Some components of ") + product_for_host +
                       " were not correctly installed.");
            }
        }
        progress_text.set_text(text + "\n\nClick Finish to close the installer.", false, false);
    }

    progress_counter = progress_counter + 1 > most_dots ? 0 : progress_counter + 1;
}

// Does not close the window: that waits for a click on cancel_button, where `finished` makes
// button_clicked skip its question.
void InstallerUI::finish(std::string const& outcome) {
    installing_title.set_text(outcome, false, false);
    cancel_button.set_text("Finish");
    finished = true;
}

// Pass the answer back in to restore the earlier reader.
InstallerUI::status_reader InstallerUI::set_status_reader(status_reader reader) {
    return std::exchange(read_status, reader);
}

InstallerUI::worker_starter InstallerUI::set_worker_starter(worker_starter starter) {
    return std::exchange(start_worker, starter);
}

std::string InstallerUI::get_version_caption(lxsdk::utils::string_view name) {
    return std::string(product_for_host) + " " + name.to_string();
}

std::string InstallerUI::get_error_text(int status) {
    return installer::get_error_text(status);
}
