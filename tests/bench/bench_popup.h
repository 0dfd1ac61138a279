#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "plugin/data/effects_settings.h"
#include "plugin/popup/quorvel_window.h"

// The real popup on the headless backend over an effect list and favourites of its own, in
// a data folder of its own that goes with it.
struct bench_popup {
    bench_popup(std::string const& folder_name, std::vector<EffectInfo> effects,
                std::vector<EffectEntry> const& favourites)
        : folder(std::filesystem::temp_directory_path() / folder_name) {
        std::filesystem::create_directories(folder);
        {
            std::ofstream search(folder / EffectLists::search_file_name, std::ios::trunc);
            for (EffectEntry const& f : favourites) {
                if (f.name != f.effect->lower_name)
                    search << f.name << " = ";
                search << f.effect->name << "\n";
            }
        }
        settings.save_location = (folder / "captures").string();
        QuorvelWindow::places where;
        where.data_folder = folder.string();
        // Nothing listens there: the news check ends at once.
        where.news_url = "http://127.0.0.1:1/scripts/lx_quorvel/";
        popup = std::make_unique<QuorvelWindow>(nullptr, &settings, where);
        popup->set_effects(std::move(effects));
    }
    ~bench_popup() {
        popup.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    bench_popup(bench_popup const&) = delete;
    bench_popup& operator=(bench_popup const&) = delete;

    std::filesystem::path folder;
    EffectsSettings settings;
    std::unique_ptr<QuorvelWindow> popup;
};
