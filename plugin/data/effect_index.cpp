#include "plugin/data/effect_index.h"

#include <algorithm>
#include <functional>

namespace {

// The bit of a byte in a name's byte set. The bytes most names are made of, a to z, 0 to 9
// and the space, each have a bit of their own, so that for them a set bit says the byte is
// in the name; every other byte shares one of the remaining bits with others.
constexpr unsigned own_bits = 37;

unsigned bit_of(char text_byte) {
    auto const byte = static_cast<unsigned char>(text_byte);
    if (byte >= 'a' && byte <= 'z')
        return byte - 'a';
    if (byte >= '0' && byte <= '9')
        return 26u + byte - '0';
    if (byte == ' ')
        return 36;
    return own_bits + byte % (64 - own_bits);
}

std::uint64_t byte_set(std::string_view text) {
    std::uint64_t set = 0;
    for (char const byte : text)
        set |= std::uint64_t{1} << bit_of(byte);
    return set;
}

// The first place of query in text, or npos. Names are short, and a plain loop over them
// costs less than the library's search, which calls out for every candidate byte.
std::size_t find_in(std::string_view text, std::string_view query) {
    if (text.size() < query.size())
        return std::string_view::npos;
    std::size_t const last = query.size() - 1;
    for (std::size_t at = 0; at + last < text.size(); ++at)
        if (text[at] == query[0] && text[at + last] == query[last] &&
            std::equal(query.begin() + 1, query.end(), text.begin() + at + 1))
            return at;
    return std::string_view::npos;
}

} // namespace

EffectIndex::EffectIndex(std::vector<EffectInfo> const& effects) : first(effects.data()) {
    std::size_t length = 0;
    for (auto const& effect : effects)
        length += effect.lower_name.size();
    names.reserve(length);
    starts.reserve(effects.size() + 1);
    byte_sets.reserve(effects.size());
    presets.reserve(effects.size());
    for (auto const& effect : effects) {
        names += effect.lower_name;
        starts.push_back(static_cast<std::uint32_t>(names.size()));
        byte_sets.push_back(byte_set(effect.lower_name));
        presets.push_back(effect.is_preset ? 1 : 0);
        presets_in_list += effect.is_preset ? 1 : 0;
    }
}

std::size_t EffectIndex::index_of(EffectInfo const* effect) const {
    std::less<EffectInfo const*> const before;
    if (!effect || size() == 0 || before(effect, first) || !before(effect, first + size()))
        return size();
    return static_cast<std::size_t>(effect - first);
}

std::string_view EffectIndex::name(std::size_t index) const {
    return std::string_view(names).substr(starts[index], starts[index + 1] - starts[index]);
}

EffectIndex::Matches EffectIndex::find(std::string_view query) const {
    Matches found;
    if (query.empty())
        return found;
    found.prefix.reserve(size());
    found.infix.reserve(size());
    // A name lacking one of the query's bytes is passed over on its byte set alone; for a
    // one-byte query with a bit of its own the set also says that the name holds it.
    std::uint64_t const needed = byte_set(query);
    bool const set_decides = query.size() == 1 && bit_of(query.front()) < own_bits;
    for (std::size_t entry = 0; entry < size(); ++entry) {
        if ((byte_sets[entry] & needed) != needed)
            continue;
        // Not empty: its byte set holds the query's bytes.
        std::string_view const text = name(entry);
        bool const prefix =
            text.front() == query.front() && (query.size() == 1 || text.starts_with(query));
        if (prefix || set_decides || find_in(text, query) != std::string_view::npos)
            (prefix ? found.prefix : found.infix).push_back(static_cast<std::uint32_t>(entry));
    }
    return found;
}
