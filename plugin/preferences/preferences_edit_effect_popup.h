#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lxsdk/base/string_view.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widgets/flow_panel.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "lxsdk/ui/widgets/generic_panel.h"
#include "lxsdk/ui/widgets/input_box.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/effects_scroll_bar.h"
#include "plugin/data/effect_index.h"
#include "plugin/data/effect_info.h"
#include "plugin/results/effect_slot.h"
#include "plugin/results/header_slot.h"
#include "plugin/results/quorvel_interface.h"

struct ColorScheme;

// The small modal window through which Preferences asks for an effect or a shortcut label.
// With an empty label it is a picker: a search box over result rows, and choosing a row ends
// it with 1 and that effect. With a label it edits only the label, in a box of at most three
// characters with "OK" and "Cancel". Escape or "Cancel" ends it with 0.
class PreferencesEditEffectPopup : public lxsdk::ui::window, public QuorvelInterface {
public:
    // Index of a request that belongs to no row ("Add New Effect").
    static constexpr std::uint64_t no_row = ~std::uint64_t{0};
    // The most characters (code points) a shortcut label holds.
    static constexpr std::size_t label_length = 3;

    struct result_record {
        std::uint64_t index = no_row;
        // The chosen effect; null for a label result.
        EffectInfo const* effect = nullptr;
        std::string label;
        // 1 for a label result, 0 for a chosen effect.
        std::int32_t label_only = 0;
    };

    // `owner_window` (may be null) owns the window. The three lists and the scheme must outlive the
    // popup; the texts are copied. `effect_name` titles label mode; an empty `label` gives
    // picker mode. `presets_only` lists only animation presets.
    PreferencesEditEffectPopup(lxsdk::ui::window* owner_window, lxsdk::utils::string_view title,
                               lxsdk::utils::string_view effect_name,
                               lxsdk::utils::string_view label,
                               std::vector<EffectInfo> const* effects,
                               std::vector<EffectEntry> const* favourites,
                               std::vector<EffectEntry> const* blacklist, std::uint64_t index,
                               ColorScheme const* scheme, bool presets_only);
    ~PreferencesEditEffectPopup() override;

    // Centres the window on its owner, raises it 30 units, as every Preferences dialog
    // opens, and runs it modally; the modal result. Read get_result after a 1.
    int run();
    result_record get_result() const { return result; }

    void set_color_scheme(ColorScheme const* s);
    // Rebuilds the rows from the search box's text.
    void search();
    // Sizes the list and the window to the rows of the last search.
    void update_layout();

    // The picker's rows have no context menu, so these are never asked for.
    void add_entry(EffectInfo const&, bool) override {}
    void create_shortcut(EffectInfo const&) override {}
    void replace_shortcut(EffectInfo const&, unsigned) override {}

    ColorScheme const* color_scheme = nullptr;
    lxsdk::ui::InputBox search_box;
    lxsdk::ui::InputBox label_box;
    lxsdk::ui::GenericButton ok_button{false};
    lxsdk::ui::GenericButton cancel_button{false};
    std::vector<EffectInfo> const* effects;
    std::vector<EffectEntry> const* favourites;
    std::vector<EffectEntry> const* blacklist;
    // What the search walks: built once from effects, which cannot change while the picker
    // is open.
    EffectIndex search_index;
    lxsdk::ui::FlowPanel list{0, true, true, true};
    EffectsScrollBar scroll_bar;
    lxsdk::ui::GenericPanel viewport;
    // After the panels, so that they go first: headers and rows are children of list.
    std::unique_ptr<HeaderSlot> effects_header;
    std::unique_ptr<HeaderSlot> presets_header;
    std::vector<std::unique_ptr<EffectSlot>> rows;
    std::uint64_t index;
    bool picker_mode;
    bool presets_only;
    result_record result;

private:
    void draw();
    void clear_rows();
    void on_key_down(lxsdk::ui::event_info const& info);
    void on_row_event(lxsdk::ui::event_info const& info);
    void choose();
    void on_close(lxsdk::ui::event_info const& info);
    void confirm_label();
};
