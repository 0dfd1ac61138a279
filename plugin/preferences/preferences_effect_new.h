#pragma once

#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widget.h"

struct ColorScheme;
class PreferencesEffectsScrollPanel;
class PreferencesWindow;

// The last row of the favourites and the blacklist: it continues the columns, reads
// "New +" while hovered, and a left click asks the Preferences window for a new entry.
class PreferencesEffectNew : public lxsdk::ui::widget {
public:
    PreferencesEffectNew(PreferencesEffectsScrollPanel* panel, PreferencesWindow* opener_window,
                         ColorScheme const* scheme);
    ~PreferencesEffectNew() override;

    ColorScheme const* color_scheme;
    PreferencesEffectsScrollPanel* owner;
    PreferencesWindow* preferences;
    bool show_alias = false;
    bool show_number = false;
    bool show_override = false;
    bool hovered = false;
    bool active = false;

private:
    void on_create();
    void draw();
    void on_hover(lxsdk::ui::event_info const& info);
    void on_mouse_up(lxsdk::ui::event_info const& info);
};
