#include "plugin/preferences/preferences_alias_popup.h"

PreferencesAliasPopup::PreferencesAliasPopup(lxsdk::ui::window*, lxsdk::utils::string_view) {}

PreferencesAliasPopup::~PreferencesAliasPopup() = default;

void PreferencesAliasPopup::set_color_scheme(ColorScheme const*) {}

std::string PreferencesAliasPopup::get_text() const {
    return input.get_text();
}

int PreferencesAliasPopup::run() {
    return 0;
}

bool PreferencesAliasPopup::edit(lxsdk::ui::window*, EffectEntry&, ColorScheme const*) {
    return false;
}

std::string PreferencesAliasPopup::accepted_alias(lxsdk::utils::string_view) {
    return {};
}

void PreferencesAliasPopup::draw() {}

void PreferencesAliasPopup::on_close(lxsdk::ui::event_info const&) {}
