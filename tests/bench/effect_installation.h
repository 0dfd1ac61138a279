#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/data/effect_info.h"

// A large installation made up the same way every run: effects, then presets, with names of
// two or three words capitalised the way hosts list them, and favourites spread over the
// list, every other one with an alias.
namespace bench_installation {

inline char const* const words[] = {"blur",   "glow", "noise",  "color",    "curves",  "light",
                                    "shadow", "fast", "radial", "lens",     "camera",  "grain",
                                    "shift",  "wave", "tint",   "levels",   "sharp",   "fade",
                                    "turb",   "echo", "edge",   "bevel",    "stroke",  "mask",
                                    "matte",  "key",  "film",   "vignette", "gaussian"};
inline constexpr std::uint32_t word_count = sizeof(words) / sizeof(words[0]);

inline std::string make_name(std::uint32_t& seed) {
    std::string name;
    std::uint32_t const parts = 2 + seed % 2;
    for (std::uint32_t i = 0; i < parts; ++i) {
        seed = seed * 1'664'525u + 1'013'904'223u;
        std::string word = words[(seed >> 8) % word_count];
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
        name += (i ? " " : "") + word;
    }
    return name;
}

inline std::vector<EffectInfo> make_effects(int effect_count, int preset_count) {
    std::vector<EffectInfo> effects;
    std::uint32_t seed = 12'345;
    for (int i = 0; i < effect_count + preset_count; ++i) {
        bool const preset = i >= effect_count;
        std::string name = make_name(seed);
        std::string lower = lower_case_ascii(name);
        effects.push_back({preset ? ~(i - effect_count) : i, std::move(name), std::move(lower),
                           preset ? "Animation Preset" : "Stylize", preset});
    }
    return effects;
}

// The entries point into effects; `stride` spreads them over the list.
inline std::vector<EffectEntry> make_favourites(std::vector<EffectInfo> const& effects, int count,
                                                std::size_t stride) {
    std::vector<EffectEntry> favourites;
    for (int i = 0; i < count; ++i) {
        EffectInfo const& effect = effects[(static_cast<std::size_t>(i) * stride) % effects.size()];
        std::string key =
            i % 2 ? words[static_cast<std::uint32_t>(i) % word_count] : effect.lower_name;
        favourites.push_back({std::move(key), &effect, nullptr});
    }
    return favourites;
}

} // namespace bench_installation
