#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lxsdk/base/text.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/utils/shell.h"
#include "plugin/popup/quorvel_window.h"
#include "plugin/results/effect_slot.h"
#include "plugin/results/header_slot.h"
#include "tests/plugin/data/sample_effects.h"
#include "tests/support/scoped_hook.h"
#include "tests/support/temp_folder.h"

namespace popup_testing {

using lxsdk::filesystem::testing::read_file;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::filesystem::testing::write_file;

// An address where nothing listens: the news check ends at once with no news.
inline std::string const closed_news_url = "http://127.0.0.1:1/scripts/lx_quorvel/";

// A popup over its own data folder and capture folder, with what it reports to the plug-in
// object recorded: the names of the effects it applies and the host requests it makes. No
// shell operation reaches the system; the fixture keeps the targets.
class PopupTest : public ::testing::Test {
protected:
    PopupTest() {
#ifdef _WIN32
        _putenv_s("NO_PROXY", "*");
#else
        setenv("NO_PROXY", "*", 1);
#endif
        settings.save_location = (folder / "captures").to_string();
    }

    ~PopupTest() override {
        popup.reset();
    }

    // The popup alone, before any effect list arrives.
    void construct(std::string news_url = closed_news_url) {
        QuorvelWindow::places where;
        where.data_folder = folder.path();
        where.news_url = std::move(news_url);
        where.products_url = products_url;
        popup = std::make_unique<QuorvelWindow>(parent, &settings, where);
        listen();
    }

    // The popup with the search and shortcut files given (none when null) and the sample
    // effects installed, with one more whose name starts with a non-ASCII letter.
    void make_popup(char const* search_text, char const* shortcut_text,
                    std::string news_url = closed_news_url) {
        if (search_text)
            write_file(folder / EffectLists::search_file_name, search_text);
        if (shortcut_text)
            write_file(folder / EffectLists::shortcut_file_name, shortcut_text);
        construct(std::move(news_url));
        auto effects = plugin_testing::sample_effects();
        effects.push_back(plugin_testing::make_effect(10, "\xC3\x84ther", "Stylize"));
        popup->set_effects(std::move(effects));
    }

    // What the list shows, top to bottom: "[title]" for a header, the effect's name for a
    // row, with a leading '*' when the row was found through a favourite.
    std::vector<std::string> listing() const {
        std::vector<std::string> shown;
        for (lxsdk::ui::widget* child : popup->flow_panel.children) {
            if (auto const* header = dynamic_cast<HeaderSlot const*>(child))
                shown.push_back("[" + header->title.to_string() + "]");
            else if (auto const* row = dynamic_cast<EffectSlot const*>(child))
                shown.push_back((row->favourite ? "*" : "") + row->effect->name);
        }
        return shown;
    }

    void type_query(std::string const& query) {
        popup->search_box.inside.set_text(query);
    }

    EffectInfo const& effect(std::string const& name) const {
        return plugin_testing::named(popup->effects(), name);
    }

    int request(PopupRequest code, char const* layer = "Layer 1", char const* comp = "Comp 1") {
        int result = 0;
        popup->handle_request(result, "project.aep", comp, layer, code);
        return result;
    }

    static constexpr char const* products_url = "https://products.test/recent/";

    temp_folder folder;
    EffectsSettings settings;
    lxsdk::ui::window* parent = nullptr;
    std::unique_ptr<QuorvelWindow> popup;
    std::vector<std::string> applied;
    std::vector<std::uint64_t> host_requests;
    // What the stand-in for the plug-in object reports for each frame request.
    bool delivers_frames = true;
    std::vector<std::string> opened;
    // The parameters of each of them, in the same order.
    std::vector<std::string> shell_parameters;

private:
    void listen() {
        auto& events = lxsdk::ui::event_manager::instance();
        events.add_event(popup.get(), &listener, lxsdk::ui::event_type::action,
                         [this](lxsdk::ui::event_info const& info) {
                             applied.push_back(
                                 reinterpret_cast<EffectInfo const*>(info.value)->name);
                         });
        events.add_event(popup.get(), &listener, lxsdk::ui::event_type::application,
                         [this](lxsdk::ui::event_info const& info) {
                             host_requests.push_back(info.value);
                             popup->frame_delivered = delivers_frames;
                         });
    }

    lxsdk::ui::event_object listener;
    scoped_setting<lxsdk::utils::shell_runner, decltype(&lxsdk::utils::set_shell_runner)> shell{
        lxsdk::utils::set_shell_runner, [this](lxsdk::utils::shell_request const& r) {
            opened.push_back(lxsdk::utils::to_utf8(r.file));
            shell_parameters.push_back(lxsdk::utils::to_utf8(r.parameters));
            return true;
        }};
};

} // namespace popup_testing
