#include "plugin/data/shortcut_file.h"

#include "lxsdk/base/string_view.h"

namespace {

std::string_view trimmed(std::string_view text) {
    return lxsdk::utils::string_view(text).trim().std();
}

} // namespace

ShortcutFile ShortcutFile::parse(std::string_view text, std::vector<EffectInfo> const& effects) {
    ShortcutFile file;
    file.slots.resize(slot_count);
    std::size_t filled = 0;
    while (!text.empty()) {
        auto const end = text.find('\n');
        std::string_view const raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        auto const equals = raw.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string const name = lower_case_ascii(trimmed(raw.substr(equals + 1)));
        EffectInfo const* const effect = find_effect(effects, name);
        if (!effect) {
            if (!name.empty())
                file.kept_lines.emplace_back(raw);
            continue;
        }
        // An installed effect beyond the ninth slot has no place now; its line is kept, like
        // those of missing effects, for a session with a free slot.
        if (filled == slot_count) {
            file.kept_lines.emplace_back(raw);
            continue;
        }
        file.slots[filled++] = {std::string(trimmed(raw.substr(0, equals))), effect, nullptr};
    }
    return file;
}

std::string ShortcutFile::compose() const {
    std::string text;
    for (auto const& slot : slots) {
        if (!slot.effect)
            continue;
        text += slot.name;
        text += " = ";
        text += slot.effect->name;
        text += '\n';
    }
    for (auto const& line : kept_lines) {
        text += line;
        text += '\n';
    }
    return text;
}
