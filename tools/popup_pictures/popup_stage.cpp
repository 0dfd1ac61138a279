#include "popup_stage.h"

#include <windows.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"

namespace {

// Where the popup is shown. The picture does not depend on it, but the pointer must not be
// over the popup while messages run, or it would hover a row or a button.
constexpr int cursor_x = 600;
constexpr int cursor_y = 400;

// A scheme the transfer library does not speak: the news check fails at once, without any
// connection, and finds no news.
constexpr char const* no_news_url = "none://news.invalid/";

EffectInfo effect(std::int32_t key, char const* name, char const* category) {
    return {key, name, lower_case_ascii(name), category, false};
}

EffectInfo preset(std::int32_t key, char const* name) {
    return {key, name, lower_case_ascii(name), "Animation Preset", true};
}

// A small installation in the host's order: installed effects, then preset files.
std::vector<EffectInfo> installed() {
    return {
        effect(1, "Curves", "Color Correction"),
        effect(2, "Levels", "Color Correction"),
        effect(3, "Hue/Saturation", "Color Correction"),
        effect(4, "Tint", "Color Correction"),
        effect(5, "Gaussian Blur", "Blur & Sharpen"),
        effect(6, "Fast Box Blur", "Blur & Sharpen"),
        effect(7, "Directional Blur", "Blur & Sharpen"),
        effect(8, "Unsharp Mask", "Blur & Sharpen"),
        effect(9, "Glow", "Stylize"),
        effect(10, "Drop Shadow", "Perspective"),
        effect(11, "Fractal Noise", "Noise & Grain"),
        effect(12, "Turbulent Displace", "Distort"),
        effect(13, "Fill", "Generate"),
        effect(14, "Stroke", "Generate"),
        effect(15, "Blend", "Channel"),
        preset(~0, "Blur In"),
        preset(~1, "Fade In"),
        preset(~2, "Typewriter"),
        preset(~3, "Blink Cursor"),
    };
}

// A favourite listed before the other hits, an alias and a blacklisted effect.
constexpr char const* search_text = "Gaussian Blur\n"
                                    "Curves\n"
                                    "shadow = Drop Shadow\n"
                                    "-Unsharp Mask\n";

// Labels as "Create Shortcut" makes them.
constexpr char const* shortcut_text = "Gau = Gaussian Blur\n"
                                      "Cur = Curves\n"
                                      "Lev = Levels\n"
                                      "Glo = Glow\n"
                                      "Dro = Drop Shadow\n"
                                      "Fil = Fill\n"
                                      "Str = Stroke\n"
                                      "Fas = Fast Box Blur\n"
                                      "Fad = Fade In\n";

void write_text(std::filesystem::path const& path, char const* text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw std::runtime_error("unable to write " + path.filename().string());
}

// A folder of its own for each stage of this run.
std::filesystem::path make_data_folder() {
    static unsigned made = 0;
    std::filesystem::path const folder =
        std::filesystem::temp_directory_path() /
        ("popup_pictures-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(made++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void remove_folder(std::filesystem::path const& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void pump_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

popup_stage::popup_stage(int scheme, bool with_shortcuts) : folder(make_data_folder()) {
    try {
        write_text(folder / EffectLists::search_file_name, search_text);
        if (with_shortcuts)
            write_text(folder / EffectLists::shortcut_file_name, shortcut_text);
        QuorvelWindow::places where;
        where.data_folder = lxsdk::filesystem::file_path(folder.native());
        where.news_url = no_news_url;
        where.products_url = "https://products.invalid/recent/";
        settings.ui_color = scheme;
        settings.save_location = where.data_folder.append("captures").to_string();
        window = std::make_unique<QuorvelWindow>(nullptr, &settings, std::move(where));
        window->set_effects(installed());
    } catch (...) {
        remove_folder(folder);
        throw;
    }
}

popup_stage::~popup_stage() {
    // The popup first: it may still write into the folder while it goes.
    window.reset();
    remove_folder(folder);
}

void popup_stage::show(bool layer_selected) {
    SetCursorPos(cursor_x, cursor_y);
    int result = 0;
    window->handle_request(result, "Pictures.aep", "Comp 1", layer_selected ? "Shape Layer 1" : "",
                           PopupRequest::show);
    auto const hwnd = static_cast<HWND>(window->native_window->hwnd);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);

    lxsdk::ui::widget const* const wanted = layer_selected ? &window->search_box.inside : nullptr;
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        pump_messages();
        if (GetFocus() == hwnd && (!wanted || window->focused == wanted))
            break;
        Sleep(5);
    } while (std::chrono::steady_clock::now() < give_up);
    if (GetFocus() != hwnd || (wanted && window->focused != wanted))
        throw std::runtime_error("the popup did not get the focus");
    // The caret blinks on a timer while messages run; a picture shows it as typing leaves
    // it, visible.
    if (layer_selected)
        window->search_box.inside.caret_on = true;
}

void popup_stage::type(std::string const& query) {
    auto const hwnd = static_cast<HWND>(window->native_window->hwnd);
    for (char const c : query)
        SendMessageW(hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
}

void popup_stage::hover(std::size_t row) {
    lxsdk::ui::event_manager::instance().fire_event(window->rows.at(row).get(),
                                                    lxsdk::ui::event_type::mouse_enter, 0);
}
