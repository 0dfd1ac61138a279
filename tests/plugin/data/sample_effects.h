#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugin/data/effect_info.h"

namespace plugin_testing {

// An effect as the effect list builds it: no category makes it a preset.
inline EffectInfo make_effect(std::int32_t key, std::string name, std::string category) {
    bool const preset = category.empty();
    return {key, name, lower_case_ascii(name), preset ? "Animation Preset" : category, preset};
}

// What a small installation lists: effects, one installed effect without category and two
// preset files.
inline std::vector<EffectInfo> sample_effects() {
    return {
        make_effect(1, "Curves", "Color Correction"),
        make_effect(2, "Levels", "Color Correction"),
        make_effect(3, "Fast Blur", "Blur & Sharpen"),
        make_effect(4, "Box Blur", "Blur & Sharpen"),
        make_effect(5, "Camera Lens Blur", "Blur & Sharpen"),
        make_effect(6, "CC Radial Blur", "Blur & Sharpen"),
        make_effect(7, "Noise", "Noise & Grain"),
        make_effect(8, "EXtractoR", "3D Channel"),
        make_effect(9, "Blur Lab", ""),
        make_effect(-1, "Blur Fade", ""),
        make_effect(-2, "Glow Pulse", ""),
    };
}

// Nine effects "Glow 1" to "Glow 9" and the preset "Glow Fade": for "glow", a list taller
// than the popup's, which scrolls.
inline std::vector<EffectInfo> glow_effects() {
    std::vector<EffectInfo> effects;
    for (int i = 1; i <= 9; ++i)
        effects.push_back(make_effect(i, "Glow " + std::to_string(i), "Stylize"));
    effects.push_back(make_effect(-1, "Glow Fade", ""));
    return effects;
}

// The entry of effects named name (display name), which must be there.
inline EffectInfo const& named(std::vector<EffectInfo> const& effects, std::string const& name) {
    for (auto const& effect : effects)
        if (effect.name == name)
            return effect;
    throw std::invalid_argument("no effect " + name);
}

} // namespace plugin_testing
