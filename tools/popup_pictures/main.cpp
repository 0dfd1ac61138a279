// popup_pictures OUTPUT_FOLDER
// Paints each of the plug-in's popup windows that has a picture, offscreen, into a PNG file of
// its own in OUTPUT_FOLDER (which must exist), as docs/pictures shows them. The same build
// writes the same bytes on every run.

#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "lxsdk/ui/widgets/generic_button.h"
#include "lxsdk/utils/shell.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/controls/effects_message_popup.h"
#include "plugin/preferences/preferences_alias_popup.h"
#include "plugin/preferences/preferences_edit_effect_popup.h"
#include "plugin/preferences/preferences_window.h"
#include "tools/popup_pictures/gallery_stage.h"
#include "tools/popup_pictures/popup_stage.h"
#include "tools/window_snapshot/window_snapshot.h"

namespace {

constexpr int dark = 0;
constexpr int light = 1;

// Builds one window and paints it into `path`.
using painter = void (*)(std::wstring const& path);

struct picture {
    wchar_t const* file;
    painter paint;
};

// Results of a query that finds effects and presets: the first row selected, as every
// search leaves it.
void results_dark(std::wstring const& path) {
    popup_stage stage(dark, false);
    stage.show(true);
    stage.type("bl");
    tools::save_window_snapshot(stage.popup(), path);
}

// The same results with the pointer on the last row, a preset.
void results_light(std::wstring const& path) {
    popup_stage stage(light, false);
    stage.show(true);
    stage.type("bl");
    stage.hover(stage.popup().rows.size() - 1);
    tools::save_window_snapshot(stage.popup(), path);
}

// Nine shortcut slots set and nothing typed yet.
template <int scheme>
void shortcuts(std::wstring const& path) {
    popup_stage stage(scheme, true);
    stage.show(true);
    tools::save_window_snapshot(stage.popup(), path);
}

// Without a layer the popup is a strip, also when shortcut slots are set.
template <int scheme>
void no_layer(std::wstring const& path) {
    popup_stage stage(scheme, true);
    stage.show(false);
    tools::save_window_snapshot(stage.popup(), path);
}

// A query that matches nothing.
template <int scheme>
void no_matches(std::wstring const& path) {
    popup_stage stage(scheme, false);
    stage.show(true);
    stage.type("bloom");
    tools::save_window_snapshot(stage.popup(), path);
}

// The toolbar at 150 %, every button in one state, as a screen at 144 dpi shows it.
template <bool hovered, bool pressed>
void toolbar_at_144_dpi(std::wstring const& path) {
    popup_stage stage(dark, true);
    stage.show(true);
    QuorvelWindow& popup = stage.popup();
    for (lxsdk::ui::GenericButton* button :
         {&popup.screenshot_button, &popup.gallery_button, &popup.export_button,
          &popup.settings_button, &popup.logo_button}) {
        button->hovered = hovered;
        button->pressed = pressed;
    }
    tools::save_window_snapshot(popup, path, 144);
}

void message_popup(std::wstring const& path) {
    ColorScheme scheme;
    scheme.fill(dark);
    EffectsMessagePopup popup(nullptr, {100, 100}, &scheme, "Reset Settings",
                              "Are you sure you want to reset all settings?");
    tools::save_window_snapshot(popup, path);
}

// The popup's lists as Preferences edits them: the stage's favourites with an override more,
// its blacklist with two entries more, and its nine shortcut slots.
struct preferences_lists {
    explicit preferences_lists(QuorvelWindow& popup)
        : settings(*popup.settings), shortcuts(popup.shortcuts()), favourites(popup.favourites()),
          blacklist(popup.blacklist()) {
        std::vector<EffectInfo> const& effects = popup.effects();
        favourites.front().override_effect = find_effect(effects, "blur in");
        for (char const* name : {"tint", "blend"})
            blacklist.push_back({name, find_effect(effects, name), nullptr});
    }
    EffectsSettings settings;
    std::vector<EffectEntry> shortcuts;
    std::vector<EffectEntry> favourites;
    std::vector<EffectEntry> blacklist;
};

// The window with every list filled, in a scheme, at a resolution.
template <int scheme, int dpi>
void preferences(std::wstring const& path) {
    popup_stage stage(scheme, true);
    QuorvelWindow& popup = stage.popup();
    preferences_lists lists(popup);
    lists.settings.ui_color = scheme;
    PreferencesWindow window({}, &popup.schemes, &lists.settings, &lists.shortcuts,
                             &lists.favourites, &lists.blacklist, &popup.effects());
    window.show(true);
    tools::save_window_snapshot(window, path, dpi);
}

void preferences_alias(std::wstring const& path) {
    popup_stage stage(dark, false);
    PreferencesAliasPopup popup(nullptr, "shadow");
    popup.set_color_scheme(&stage.popup().schemes[dark]);
    popup.show(true);
    tools::save_window_snapshot(popup, path);
}

// The picker's results for a query that finds effects and presets.
void preferences_picker(std::wstring const& path) {
    popup_stage stage(dark, false);
    QuorvelWindow& popup = stage.popup();
    preferences_lists lists(popup);
    PreferencesEditEffectPopup picker(
        nullptr, "Add New Effect", "", "", &popup.effects(), &lists.favourites, &lists.blacklist,
        PreferencesEditEffectPopup::no_row, &popup.schemes[dark], false);
    picker.show(true);
    picker.search_box.inside.set_text("bl");
    tools::save_window_snapshot(picker, path);
}

// The gallery over a dozen captures, three of them selected and previewed side by side.
template <int scheme, int dpi>
void gallery(std::wstring const& path) {
    gallery_stage stage(scheme, {0, 2, 3});
    tools::save_window_snapshot(stage.gallery(), path, dpi);
}

constexpr picture pictures[] = {
    {L"popup_results_dark.png", results_dark},
    {L"popup_results_light.png", results_light},
    {L"popup_shortcuts_dark.png", shortcuts<dark>},
    {L"popup_shortcuts_light.png", shortcuts<light>},
    {L"popup_no_layer_dark.png", no_layer<dark>},
    {L"popup_no_layer_light.png", no_layer<light>},
    {L"popup_no_matches_dark.png", no_matches<dark>},
    {L"popup_no_matches_light.png", no_matches<light>},
    {L"popup_toolbar_normal_144dpi.png", toolbar_at_144_dpi<false, false>},
    {L"popup_toolbar_hovered_144dpi.png", toolbar_at_144_dpi<true, false>},
    {L"popup_toolbar_pressed_144dpi.png", toolbar_at_144_dpi<true, true>},
    {L"message_popup.png", message_popup},
    {L"preferences_dark.png", preferences<dark, 96>},
    {L"preferences_light.png", preferences<light, 96>},
    {L"preferences_dark_144dpi.png", preferences<dark, 144>},
    {L"preferences_alias_popup.png", preferences_alias},
    {L"preferences_effect_picker.png", preferences_picker},
    {L"gallery_dark.png", gallery<dark, 96>},
    {L"gallery_light.png", gallery<light, 96>},
    {L"gallery_dark_144dpi.png", gallery<dark, 144>},
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: popup_pictures OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    // The logo and the news badge open a web page; no picture may start a browser.
    lxsdk::utils::set_shell_runner([](lxsdk::utils::shell_request const&) { return false; });
    std::wstring const folder = argv[1];
    int failures = 0;
    for (picture const& p : pictures) {
        try {
            std::wstring const path = folder + L"\\" + p.file;
            p.paint(path);
            std::printf("popup_pictures: wrote %ls\n", path.c_str());
        } catch (std::exception const& e) {
            std::fprintf(stderr, "popup_pictures: %ls: %s\n", p.file, e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
