#include "plugin/data/search_file.h"

#include <cstddef>
#include <utility>

#include "lxsdk/base/string_view.h"

namespace {

std::string_view trimmed(std::string_view text) {
    return lxsdk::utils::string_view(text).trim().std();
}

// Splits "name # override" at its first "#"; the override is empty without one.
std::pair<std::string_view, std::string_view> split_override(std::string_view text) {
    auto const hash = text.find('#');
    if (hash == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, hash), trimmed(text.substr(hash + 1))};
}

EffectInfo const* find_override(std::vector<EffectInfo> const& effects, std::string_view name) {
    return name.empty() ? nullptr : find_effect(effects, name);
}

} // namespace

SearchFile SearchFile::parse(std::string_view text, std::vector<EffectInfo> const& effects) {
    SearchFile file;
    while (!text.empty()) {
        auto const end = text.find('\n');
        std::string_view const raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        std::string const line = lower_case_ascii(raw);
        std::string_view const lower = line;
        auto const equals = lower.find('=');
        bool const alias_line = equals != std::string_view::npos;
        auto [body, override_name] = split_override(alias_line ? lower.substr(equals + 1) : lower);
        std::string_view name = trimmed(body);
        if (name.empty()) {
            if (!trimmed(raw).empty())
                file.kept_lines.emplace_back(raw);
            continue;
        }
        bool const blacklisted = !alias_line && name.front() == '-';
        if (blacklisted)
            name.remove_prefix(1);
        EffectInfo const* const effect = find_effect(effects, name);
        if (!effect) {
            file.kept_lines.emplace_back(raw);
            continue;
        }
        if (blacklisted) {
            file.blacklist.push_back({effect->lower_name, effect, nullptr});
            continue;
        }
        std::string key =
            alias_line ? std::string(trimmed(lower.substr(0, equals))) : effect->lower_name;
        EffectInfo const* const override_effect = find_override(effects, override_name);
        file.favourites.push_back({std::move(key), effect, override_effect});
        if (!override_name.empty() && !override_effect)
            file.favourite_lines.push_back({file.favourites.back(), std::string(raw)});
    }
    return file;
}

std::string SearchFile::compose() const {
    std::string text;
    for (auto const& entry : blacklist) {
        if (!entry.effect)
            continue;
        text += '-';
        text += entry.effect->name;
        text += '\n';
    }
    // Each remembered line stands for one favourite: two favourites alike, read from two
    // lines, give both lines back.
    std::vector<bool> line_used(favourite_lines.size(), false);
    auto const remembered_line = [&](EffectEntry const& entry) -> std::string const* {
        for (std::size_t i = 0; i < favourite_lines.size(); ++i) {
            if (line_used[i] || favourite_lines[i].favourite != entry)
                continue;
            line_used[i] = true;
            return &favourite_lines[i].line;
        }
        return nullptr;
    };
    for (auto const& entry : favourites) {
        if (!entry.effect)
            continue;
        if (std::string const* const line = remembered_line(entry)) {
            text += *line;
            text += '\n';
            continue;
        }
        if (entry.name != entry.effect->lower_name) {
            text += entry.name;
            text += " = ";
        }
        text += entry.effect->name;
        if (entry.override_effect) {
            text += " # ";
            text += entry.override_effect->name;
        }
        text += '\n';
    }
    for (auto const& line : kept_lines) {
        text += line;
        text += '\n';
    }
    return text;
}
