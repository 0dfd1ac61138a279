/*
 * Builds a scene from JSON text and answers lookups on the result. Items, compositions and layers
 * refer to each other by index into the scene's deques, with -1 for no link. Reading goes from the
 * project through items, effects, scripts and menu settings to the selection, which comes last
 * because it is resolved against the finished items and compositions. Bad input ends in a
 * std::runtime_error whose text begins with "scene: ", whether a helper here or the JSON library
 * found the fault.
 */
#include "tools/standin_host/scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace standin {

namespace {

using json = nlohmann::json;

// Being noreturn lets the readers below end in a call to it without returning a value.
[[noreturn]] void fail(std::string const& what) {
    throw std::runtime_error("scene: " + what);
}

host::time_value read_time(json const& value) {
    if (!value.is_array() || value.size() != 2)
        fail("a time is [value, scale]");
    auto const scale = value[1].get<std::uint32_t>();
    if (scale == 0)
        fail("a time's scale is not 0");
    return {value[0].get<std::int32_t>(), scale};
}

// A number is taken as it stands, without a check against the known types; only names are limited
// to the three below. A value that is neither makes the string conversion throw, which
// from_json_text reports.
std::int32_t read_item_type(json const& value) {
    if (value.is_number_integer())
        return value.get<std::int32_t>();
    auto const name = value.get<std::string>();
    if (name == "folder")
        return 1;
    if (name == "comp")
        return host::item_type_comp;
    if (name == "footage")
        return 3;
    fail("unknown item type \"" + name + "\"");
}

// A "bit_depth_code" wins over "bits_per_channel"; with neither, the depth is 8 bits.
std::int32_t read_bit_depth(json const& value) {
    if (value.contains("bit_depth_code")) // any code, also one the host never gives
        return value["bit_depth_code"].get<std::int32_t>();
    switch (value.value("bits_per_channel", 8)) {
    case 8:
        return host::bit_depth_8;
    case 16:
        return host::bit_depth_16;
    case 32:
        return host::bit_depth_32;
    default:
        fail("bits_per_channel is 8, 16 or 32");
    }
}

// A Windows menu takes a single '&' as the mark of an access key and shows "&&" as one character,
// so "Black & White" becomes "Black && White".
std::string doubled_ampersands(std::string const& text) {
    std::string out;
    for (char const c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

scene::menu_layout read_menu(std::string const& name) {
    if (name == "effects")
        return scene::menu_layout::effects;
    if (name == "four")
        return scene::menu_layout::four_menus;
    if (name == "none")
        return scene::menu_layout::none;
    fail("menu is \"effects\", \"four\" or \"none\"");
}

// Appends to the effects already in the scene. The caller passes the same key set to every call,
// so listed and generated effects cannot share a key.
void read_effects(json const& list, scene& out, std::set<host::installed_effect_key>& keys) {
    for (auto const& entry : list) {
        scene::effect effect;
        // The default key follows the position, not the keys in use: if the first entry sets key 2
        // and the second sets none, the second also gets 2 and is refused below as a duplicate.
        effect.key =
            entry.value("key", static_cast<host::installed_effect_key>(out.effects.size() + 1));
        effect.name = entry.at("name").get<std::string>();
        effect.category = entry.value("category", std::string());
        effect.menu_text = entry.value("menu_text", doubled_ampersands(effect.name));
        effect.in_menu = entry.value("in_menu", true);
        if (effect.key <= 0)
            fail("an installed effect's key is above 0");
        if (!keys.insert(effect.key).second)
            fail("effect key " + std::to_string(effect.key) + " twice");
        out.effects.push_back(std::move(effect));
    }
}

// Large tables for timing runs: names and categories numbered, spread evenly.
void generate_effects(json const& request, scene& out, std::set<host::installed_effect_key>& keys) {
    auto const count = request.at("count").get<int>();
    // At least one category, because the count is the divisor of the remainder below. With 50,
    // effects 1 to 50 get "Generated 1" to "Generated 50" and effect 51 starts again at "Generated
    // 1".
    auto const categories = std::max(1, request.value("categories", 50));
    for (int i = 0; i < count; ++i) {
        json entry = {{"name", "Generated Effect " + std::to_string(i + 1)},
                      {"category", "Generated " + std::to_string(i % categories + 1)}};
        // Going through read_effects gives generated entries the same defaults and key checks as
        // listed ones. It iterates over a list, hence the array around the single entry.
        read_effects(json::array({entry}), out, keys);
    }
}

// Works in three passes: create the items, attach layers, then give the remaining compositions an
// empty record. It expects a scene without items, since the second pass pairs list[i] with
// out.items[i].
void read_items(json const& list, scene& out) {
    for (auto const& entry : list) {
        scene::item item;
        item.name = entry.at("name").get<std::string>();
        // The default is itself a JSON value, so that read_item_type can receive either a string
        // or a number.
        item.type = read_item_type(entry.value("type", json("comp")));
        if (entry.contains("time"))
            item.time = read_time(entry["time"]);
        if (entry.contains("pixel_aspect")) {
            auto const& aspect = entry["pixel_aspect"];
            item.pixel_aspect = {aspect.at(0).get<std::int32_t>(),
                                 aspect.at(1).get<std::uint32_t>()};
        }
        // The member's initial value serves as the default, so a missing size stays 16 by 9.
        item.width = entry.value("width", item.width);
        item.height = entry.value("height", item.height);
        if (entry.contains("downsample")) {
            item.downsample_x = entry["downsample"].at(0).get<std::int16_t>();
            item.downsample_y = entry["downsample"].at(1).get<std::int16_t>();
            if (item.downsample_x < 1 || item.downsample_y < 1)
                fail("a downsample factor is 1 or more");
        }
        if (entry.contains("pattern")) {
            auto const pattern = entry["pattern"].get<std::string>();
            if (pattern == "opaque")
                item.pattern = frame_pattern::opaque;
            else if (pattern == "translucent")
                item.pattern = frame_pattern::translucent;
            else if (pattern == "full")
                item.pattern = frame_pattern::full;
            else if (pattern == "landscape")
                item.pattern = frame_pattern::landscape;
            else
                fail("a pattern is opaque, translucent, full or landscape");
        }
        if (item.width < 0 || item.height < 0)
            fail("an item's size is not negative");
        out.items.push_back(std::move(item));
    }
    // Layers name their source by item name, so every item exists before any layer.
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto const& entry = list[i];
        if (!entry.contains("layers"))
            continue;
        // The presence of "layers" counts, not its content: even an empty list is refused on a
        // footage or folder item.
        if (out.items[i].type != host::item_type_comp)
            fail("item \"" + out.items[i].name + "\" holds layers but is no composition");
        // The size before the append is the index of the new record. Item and composition then
        // point at each other, and both links must stay in step.
        int const comp_index = static_cast<int>(out.comps.size());
        out.items[i].comp = comp_index;
        out.comps.push_back({static_cast<int>(i), {}});
        for (auto const& layer_entry : entry["layers"]) {
            scene::layer layer;
            layer.name = layer_entry.value("name", std::string());
            if (layer_entry.contains("source")) {
                // With several items of one name the first is the source. A layer without "source"
                // keeps -1.
                layer.source = out.find_item(layer_entry["source"].get<std::string>());
                if (layer.source < 0)
                    fail("no source item \"" + layer_entry["source"].get<std::string>() + "\"");
            }
            layer.object_type = layer_entry.value("object_type", 0);
            if (layer_entry.contains("time"))
                layer.time = read_time(layer_entry["time"]);
            layer.comp = comp_index;
            // Stores the layer's index in the scene-wide deque, taken before the append. If the
            // first composition has two layers and the second has one, their lists are {0, 1} and
            // {2}.
            out.comps.back().layers.push_back(static_cast<int>(out.layers.size()));
            out.layers.push_back(std::move(layer));
        }
    }
    // A composition item without layers is still a composition.
    for (std::size_t i = 0; i < out.items.size(); ++i) {
        // Compositions handled above already have an index and are skipped. Indexes therefore need
        // not follow item order: if item 0 has no layers and item 1 has some, item 1 gets
        // composition 0 and item 0 gets composition 1.
        if (out.items[i].type == host::item_type_comp && out.items[i].comp < 0) {
            out.items[i].comp = static_cast<int>(out.comps.size());
            out.comps.push_back({static_cast<int>(i), {}});
        }
    }
}

void read_selection(json const& root, scene& out) {
    if (root.contains("active_item") && !root["active_item"].is_null()) {
        auto const& active = root["active_item"];
        // An unknown name gives -1 and so fails the same range check as a bad index. To have no
        // active item, the member is left out or null.
        out.active_item =
            active.is_string() ? out.find_item(active.get<std::string>()) : active.get<int>();
        if (out.active_item < 0 || out.active_item >= static_cast<int>(out.items.size()))
            fail("no active item " + active.dump());
    }
    // Must follow the active item, because select_layer looks the position up in that item's
    // composition.
    if (root.contains("active_layer") && !root["active_layer"].is_null())
        out.select_layer(root["active_layer"].get<int>());
}

} // namespace

scene scene::from_json_text(std::string const& text) {
    scene out;
    try {
        auto const root = json::parse(text);
        if (root.contains("project") && !root["project"].is_null()) {
            auto const& entry = root["project"];
            // An empty object still opens a project, with an empty name and 8 bits; only null or a
            // missing member leaves none open.
            out.open_project = project{entry.value("name", std::string()), read_bit_depth(entry)};
        }
        read_items(root.value("items", json::array()), out);
        std::set<host::installed_effect_key> keys;
        read_effects(root.value("effects", json::array()), out, keys);
        if (root.contains("generated_effects"))
            generate_effects(root["generated_effects"], out, keys);
        for (auto const& entry : root.value("scripts", json::array())) {
            script_answer answer;
            answer.script = entry.at("script").get<std::string>();
            answer.result = entry.value("result", std::string());
            // Set only when given, so that an explicit size of 0 stays distinct from the default
            // size.
            if (entry.contains("result_size"))
                answer.result_size = entry["result_size"].get<std::size_t>();
            if (entry.contains("error"))
                answer.error = entry["error"].get<std::string>();
            answer.code = entry.value("code", host::no_error);
            out.script_answers.push_back(std::move(answer));
        }
        out.menu = read_menu(root.value("menu", std::string("effects")));
        out.category_menu_texts = root.value("category_menu_texts", out.category_menu_texts);
        out.names_cut_in_characters = root.value("names_cut_in_characters", false);
        read_selection(root, out);
    } catch (json::exception const& error) {
        // Only JSON exceptions are caught here. Errors from the helpers are of another type and
        // pass through, so their "scene: " prefix is not added twice.
        fail(error.what());
    }
    return out;
}

scene scene::from_file(std::wstring const& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file)
        throw std::runtime_error("scene: cannot read the scene file");
    std::ostringstream text;
    text << file.rdbuf();
    return from_json_text(std::move(text).str());
}

int scene::find_item(std::string const& name) const {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Translates a position within the composition into an index into the scene's layers: position 0
// in a composition whose list is {2} makes active_layer 2. The assignment comes last, so a refused
// position leaves the earlier selection in place.
void scene::select_layer(int position) {
    if (position < 0) {
        active_layer = -1;
        return;
    }
    if (active_item < 0 || items[static_cast<std::size_t>(active_item)].comp < 0)
        throw std::runtime_error("scene: a layer is selected only in an active composition");
    auto const& list =
        comps[static_cast<std::size_t>(items[static_cast<std::size_t>(active_item)].comp)].layers;
    if (position >= static_cast<int>(list.size()))
        throw std::runtime_error("scene: the active composition has no layer " +
                                 std::to_string(position));
    active_layer = list[static_cast<std::size_t>(position)];
}

// A text from the scene file is used as is, without doubling, so it can contain a single '&'.
std::string scene::category_menu_text(std::string const& category) const {
    auto const found = category_menu_texts.find(category);
    return found == category_menu_texts.end() ? doubled_ampersands(category) : found->second;
}

bool scene::shows_in_menu(effect const& entry) {
    return entry.in_menu && !entry.category.empty() && entry.category != "_Obsolete";
}

std::vector<std::string> scene::menu_categories() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (auto const& entry : effects) {
        // The visibility test comes first, so a category whose effects are all hidden gets no
        // submenu. The set only detects repeats; the vector keeps the order, so Blur, Color, Blur
        // gives Blur, Color.
        if (shows_in_menu(entry) && seen.insert(entry.category).second)
            out.push_back(entry.category);
    }
    return out;
}

} // namespace standin
