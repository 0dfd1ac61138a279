#include "plugin/preferences/preferences_edit_effect_popup.h"

PreferencesEditEffectPopup::PreferencesEditEffectPopup(
    lxsdk::ui::window*, lxsdk::utils::string_view, lxsdk::utils::string_view,
    lxsdk::utils::string_view label, std::vector<EffectInfo> const* effect_list,
    std::vector<EffectEntry> const* favourite_list, std::vector<EffectEntry> const* blacklist_list,
    std::uint64_t row, ColorScheme const*, bool only_presets)
    : effects(effect_list), favourites(favourite_list), blacklist(blacklist_list), index(row),
      picker_mode(label.empty()), presets_only(only_presets) {}

PreferencesEditEffectPopup::~PreferencesEditEffectPopup() = default;

int PreferencesEditEffectPopup::run() {
    return 0;
}

void PreferencesEditEffectPopup::set_color_scheme(ColorScheme const*) {}

void PreferencesEditEffectPopup::search() {}

void PreferencesEditEffectPopup::update_layout() {}

void PreferencesEditEffectPopup::draw() {}

void PreferencesEditEffectPopup::clear_rows() {}

void PreferencesEditEffectPopup::on_key_down(lxsdk::ui::event_info const&) {}

void PreferencesEditEffectPopup::on_row_event(lxsdk::ui::event_info const&) {}

void PreferencesEditEffectPopup::choose() {}

void PreferencesEditEffectPopup::on_close(lxsdk::ui::event_info const&) {}

void PreferencesEditEffectPopup::confirm_label() {}
