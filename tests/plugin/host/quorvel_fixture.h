#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "plugin/host/quorvel.h"
#include "tests/plugin/host/fake_host.h"
#include "tests/support/temp_folder.h"

namespace test_support {

using lxsdk::filesystem::testing::temp_folder;
using lxsdk::filesystem::testing::write_file;

inline host::error_code no_idle(void*, void*, std::int32_t*) {
    return host::no_error;
}
inline host::error_code no_death(void*, void*) {
    return host::no_error;
}

inline std::string const user_presets = "docs/Adobe/After Effects CC 2015/User Presets";

// A project with one composition whose one layer is selected, and two effects.
inline fake_host::scene scene_with_a_layer() {
    fake_host::scene world;
    world.items = {{"Main", host::item_type_comp}};
    world.comps = {0};
    world.layers = {{"Title", 0, -1, 0}};
    world.active_layer = 0;
    world.project = "Shot.aep";
    world.effects = {{10, "Gaussian Blur", "Blur & Sharpen"}, {11, "Glow", "Stylize"}};
    return world;
}

// A plug-in object in a fake host, with its folders in a folder of the test's own.
class QuorvelObject : public ::testing::Test {
protected:
    QuorvelObject() {
        std::filesystem::create_directories(std_path(folder / "data"));
        std::filesystem::create_directories(std_path(folder / "host/Presets"));
        std::filesystem::create_directories(std_path(folder / user_presets));
    }

    Quorvel& make(fake_host::scene world, int version_code = 0) {
        plugin.reset();
        host = std::make_unique<fake_host>(std::move(world));
        Quorvel::places where;
        where.data_folder = folder / "data";
        where.documents_folder = folder / "docs";
        where.host_presets_folder = folder / "host/Presets";
        // A scheme the transfer refuses at once: no news request waits for a connection.
        where.news_url = "none://news";
        plugin = std::make_unique<Quorvel>(host->basic(), 7, version_code, no_idle, no_death,
                                           std::move(where));
        return *plugin;
    }

    void TearDown() override {
        if (host) {
            EXPECT_EQ(host->outstanding(), 0) << "a suite was left acquired";
        }
        plugin.reset();
        host.reset();
    }

    static std::filesystem::path std_path(lxsdk::filesystem::file_path const& path) {
        return lxsdk::filesystem::testing::std_path(path);
    }

    temp_folder folder;
    std::unique_ptr<fake_host> host;
    std::unique_ptr<Quorvel> plugin;
};

} // namespace test_support
