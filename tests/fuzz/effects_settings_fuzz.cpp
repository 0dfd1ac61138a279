// Any bytes as the settings file: reading never faults, leaves every field within what the
// rest of the plug-in can use, and what it took survives a write and a second read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "lxsdk/base/text.h"
#include "plugin/data/effects_settings.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// A starting point that no file can produce by accident in every field at once.
EffectsSettings start() {
    EffectsSettings settings;
    settings.ui_color = 1;
    settings.shortcut = -7;
    settings.save_location = "start";
    settings.full_resolution = true;
    settings.news_time = 123;
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const input = fuzz::work_folder("effects_settings_fuzz") / "effects_settings";
    auto const copy = fuzz::work_folder("effects_settings_fuzz") / "copy";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    }

    EffectsSettings accepted = start();
    accepted.load(input.string());
    check(accepted.ui_color == 0 || accepted.ui_color == 1);
    check(accepted.save_location.find('\0') == std::string::npos);
    lxsdk::utils::to_wstring(accepted.save_location); // throws, and so fails, unless UTF-8

    check(accepted.save(copy.string()));
    EffectsSettings again = start();
    again.load(copy.string());
    check(again == accepted);
    check(EffectsSettings::load_shortcut(copy.string()) == accepted.shortcut);
    return 0;
}
