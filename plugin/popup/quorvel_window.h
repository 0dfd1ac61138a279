#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lxsdk/base/string_view.h"
#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widgets/flow_panel.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "lxsdk/ui/widgets/generic_panel.h"
#include "lxsdk/ui/widgets/input_box.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/controls/effects_scroll_bar.h"
#include "plugin/data/effect_info.h"
#include "plugin/data/effect_lists.h"
#include "plugin/data/effects_settings.h"
#include "plugin/data/news_check.h"
#include "plugin/gallery/gallery_popup_window.h"
#include "plugin/popup/effects_shortcuts_bar.h"
#include "plugin/popup/popup_request.h"
#include "plugin/results/effect_slot.h"
#include "plugin/results/header_slot.h"
#include "plugin/results/quorvel_interface.h"

// The popup the keyboard chord opens over the host: a search box over a list of result
// rows, a bar of numbered shortcut buttons and the header buttons (screenshot, gallery,
// export, settings, the maker's logo, the news badge). It owns the effect list and the
// user's lists, runs the search, and reports what the user chose by firing events on itself:
// action (27) with the EffectInfo to apply, application (32) with a HostRequest.
class QuorvelWindow : public lxsdk::ui::window, public QuorvelInterface {
public:
    // Where the popup keeps its files and whom it asks for news.
    struct places {
        lxsdk::filesystem::file_path data_folder = EffectsSettings::data_folder();
        std::string news_url = NewsCheck::default_url();
        std::string products_url = default_products_url();
    };

    // The maker's page of recent products, opened by the logo and the news badge.
    static std::string default_products_url();

    // `parent` (may be null) is the platform owner of the popup; `settings` is the plug-in
    // object's live record, which must outlive the popup.
    QuorvelWindow(lxsdk::ui::window* parent, EffectsSettings* settings);
    QuorvelWindow(lxsdk::ui::window* parent, EffectsSettings* settings, places popup_places);
    // Waits for a news check that is still running.
    ~QuorvelWindow() override;

    // Replaces the effect list and reads both list files again. The rows and headers of the
    // last search point into the old list, so they leave the list first.
    void set_effects(std::vector<EffectInfo> list);

    // The plug-in object's requests; the names say what the host has selected (empty for
    // none). `result` is -1 for every code but the news count.
    void handle_request(int& result, char const* project_name, lxsdk::utils::string_view comp_name,
                        lxsdk::utils::string_view layer_name, PopupRequest code);

    // The settings record, the capture folder and both list files; false when any of them
    // could not be written.
    bool save_settings();

    void build_color_schemes();
    // An index other than 0 or 1 is taken as 0, the dark scheme.
    void apply_color_scheme(int index, bool force);

    void take_screenshot();
    void show_export_menu();
    // Makes the gallery on first use and shows it, rescanned, in the current scheme.
    void open_gallery();
    // Runs Preferences modally over copies of the settings and the lists; "OK" takes the
    // copies over, saves them and refreshes a shown gallery whose folder or scheme changed.
    void open_preferences();
    void open_products_page();
    bool gallery_shown() const;

    // Rebuilds the result rows from the search box's text.
    void search();
    // Sizes the list and the window to the rows of the last search.
    void update_layout();
    // The common step of every way of applying: a favourite's override replaces the effect,
    // then action (27) carries it to the plug-in object and the popup hides.
    void apply_effect(EffectInfo const& effect);

    void add_entry(EffectInfo const& effect, bool to_blacklist) override;
    void create_shortcut(EffectInfo const& effect) override;
    void replace_shortcut(EffectInfo const& effect, unsigned index) override;

    // Whether a modal window or menu of the popup is open, a row's context menu included;
    // requests that would act under it are refused meanwhile.
    bool modal_open() const;

    // Registered by the shortcut bar on each of its buttons.
    void on_shortcut_button(lxsdk::ui::event_info const& info);

    std::vector<EffectInfo> const& effects() const { return lists.effects(); }
    std::vector<EffectEntry> const& favourites() const { return lists.favourites(); }
    std::vector<EffectEntry> const& blacklist() const { return lists.blacklist(); }
    std::vector<EffectEntry> const& shortcuts() const { return lists.shortcuts(); }

    static constexpr std::uint32_t flash_timer = 100;
    static constexpr std::uint32_t news_timer = 200;

    places where;
    EffectLists lists;
    std::vector<ColorScheme> schemes;
    ColorScheme const* current_scheme = nullptr;
    EffectsSettings* settings;
    // After the schemes it points into, so that it goes first; owned by the popup's own
    // owner on the platform's side.
    std::unique_ptr<GalleryPopupWindow> gallery;

    int max_list_height = 231;
    lxsdk::math::ivec4 header_rect{0, 0, 397, 45};
    lxsdk::math::ivec4 window_rect{0, 0, 397, 68};
    lxsdk::math::_vec2<int> current_size{397, 278};
    lxsdk::math::_vec2<int> full_size{397, 278};
    lxsdk::math::_vec2<int> small_size{218, 68};
    int bar_height = 35;
    bool layer_selected = true;
    bool comp_present = false;
    float flash = 0;
    // Set by the handler of a frame request once the frame reached where it was sent; the
    // screenshot's flash shows only then, so that a capture that failed never looks done.
    bool frame_delivered = false;
    int news_count = -1;

    lxsdk::ui::FlowPanel flow_panel{0, true, true, true};
    lxsdk::ui::GenericPanel list_panel;
    lxsdk::ui::InputBox search_box;
    EffectsScrollBar scroll_bar;
    lxsdk::ui::GenericButton screenshot_button{false};
    lxsdk::ui::GenericButton export_button{false};
    lxsdk::ui::GenericButton gallery_button{false};
    lxsdk::ui::GenericButton settings_button{false};
    lxsdk::ui::GenericButton logo_button{false};
    lxsdk::ui::GenericButton news_button{false};
    EffectsShortcutsBar shortcuts_bar{this};

    // After the widgets, so that they go first: rows are children of flow_panel.
    std::vector<std::unique_ptr<EffectSlot>> rows;
    std::unique_ptr<HeaderSlot> effects_header;
    std::unique_ptr<HeaderSlot> presets_header;

    NewsCheck news;

private:
    // Counts the popup's open modal windows and menus for as long as it lives.
    class modal_scope;

    void create_widgets();
    void register_events();
    void show_popup();
    void place_at_cursor();
    // Takes every row out of the list into the spares, and destroys the headers.
    void clear_rows();
    // Appends a row to `rows`, still out of the list: a spare when there is one, else a new one.
    EffectSlot& take_row();
    std::unique_ptr<EffectSlot> make_row();
    // The list beside the scroll bar or, without it, across the window.
    void set_list_width(bool beside_bar);
    void make_header(std::unique_ptr<HeaderSlot>& header, char const* title,
                     lxsdk::math::vec4 const& bullet);
    void select_row(std::size_t index);
    void draw();
    void on_timer(lxsdk::ui::event_info const& info);
    void on_key_char(lxsdk::ui::event_info const& info);
    void on_key_down(lxsdk::ui::event_info const& info);
    void on_list_key(lxsdk::ui::event_info const& info);
    void on_row_input(lxsdk::ui::event_info const& info);
    void on_input_action();
    void on_button(lxsdk::ui::event_info const& info);
    void hide();

    int modal_windows = 0;
    // Rows of former searches, out of the list and reset, for the next searches to show
    // again: making and destroying thousands of widgets per keystroke cost most of a search.
    // The last one is taken first, so each search shows the same widget at the same place in
    // the list as the one before, and its layout moves nothing that need not move. Declared
    // last, so that they go before the panels whose window they are registered with.
    std::vector<std::unique_ptr<EffectSlot>> spare_rows;
};
