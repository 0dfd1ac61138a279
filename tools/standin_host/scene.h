#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin/abi/host_api.h"
#include "tools/standin_host/frame_pattern.h"

namespace standin {

// What the host shows the plug-in: the open project, its items and compositions, what is
// selected and the installed effects, read from a JSON file. Records live in deques so
// that the addresses handed to the plug-in as handles stay put while the scene lives.
//
// The file is one object; every member may be left out:
//   "project":   {"name": "Shot.aep", "bits_per_channel": 8 | 16 | 32} or null (no project);
//                "bit_depth_code" instead gives the depth code as is, also one the host never
//                gives
//   "items":     [{"name", "type": "comp" | "footage" | "folder" | a number, "time": [value,
//                scale], "pixel_aspect": [numerator, denominator], "width", "height",
//                "downsample": [x, y] (default [2, 2]), "pattern": "opaque" | "translucent"
//                | "full" (every channel at the world's full value) | "landscape" (a picture
//                that compresses as a real frame does), "layers": [{"name" (may be
//                ""), "source": an item's name, "object_type": 0-4, "time": [value, scale]}]}];
//                only compositions hold layers
//   "active_item": an item's name or index; "active_layer": a position in its composition
//   "effects":   [{"name", "category" ("" and "_Obsolete" are kept out of the menu), "key"
//                (default: the position, from 1), "menu_text" (default: the name with every
//                '&' doubled), "in_menu": false to keep it out of the menu}], in the host's
//                enumeration order; "generated_effects": {"count", "categories"} appends
//                numbered ones for size
//   "scripts":   [{"script", "result", "result_size", "error", "code"}]: how the host's
//                script slot answers a script with exactly that text; "result_size" makes
//                the result handle that many bytes, the result cut or padded with zeros;
//                "app.project.bitsPerChannel" is answered from the project when no entry
//                names it
//   "menu":      "effects" (the default: five menus and more), "four" or "none"
//   "category_menu_texts": {category: the text of its submenu}; by default the category
//                with every '&' doubled
//   "names_cut_in_characters": true makes every name too long for the plug-in's buffer end at
//                the buffer's last byte, even inside a character, as a host that counts
//                bytes would (by default a cut never splits a character)
class scene {
public:
    struct layer {
        std::string name; // may be empty: the host then names it after its source
        int source = -1;  // index into items, or -1
        std::int32_t object_type = 0;
        host::time_value time{0, 1};
        int comp = -1; // index into comps
    };

    struct comp {
        int item = -1;           // index into items
        std::vector<int> layers; // indexes into the scene's layers
    };

    struct item {
        std::string name;
        std::int32_t type = host::item_type_comp;
        host::time_value time{0, 1};
        host::ratio pixel_aspect{1, 1};
        std::int32_t width = 16;
        std::int32_t height = 9;
        // Of render options made from the item: half size unless the plug-in asks for full
        // resolution, so that asking shows.
        std::int16_t downsample_x = 2;
        std::int16_t downsample_y = 2;
        frame_pattern pattern = frame_pattern::opaque; // what its renders show
        int comp = -1; // index into comps when the item is a composition
    };

    struct project {
        std::string name;
        std::int32_t bit_depth = host::bit_depth_8; // one of the bit_depth_ codes
    };

    struct effect {
        host::installed_effect_key key = 0;
        std::string name;
        std::string category;
        // The item's text in the host's effect menu; by default the name with every '&'
        // doubled, so that it shows literally.
        std::string menu_text;
        bool in_menu = true;
    };

    struct script_answer {
        std::string script;
        std::string result;
        // The result handle's size; by default the result with its terminating zero.
        std::optional<std::size_t> result_size;
        std::optional<std::string> error;
        host::error_code code = host::no_error;
    };

    enum class menu_layout { effects, four_menus, none };

    std::optional<project> open_project;
    std::deque<item> items;
    std::deque<comp> comps;
    std::deque<layer> layers;
    std::deque<effect> effects;
    std::vector<script_answer> script_answers;
    int active_item = -1;
    int active_layer = -1; // index into layers
    menu_layout menu = menu_layout::effects;
    std::map<std::string, std::string> category_menu_texts;
    bool names_cut_in_characters = false;

    // Reads a scene; a file that is not a scene throws std::runtime_error naming the fault.
    static scene from_json_text(std::string const& text);
    static scene from_file(std::wstring const& path);

    // The index of the item with that name (the first of several), or -1.
    int find_item(std::string const& name) const;
    // Selects the layer at that position of the active item's composition; -1 selects none.
    // Throws std::runtime_error when there is no such layer.
    void select_layer(int position);
    // The category submenus of the effect menu, in the order of first appearance; effects
    // that the host keeps out of its menu (no category, obsolete) are not in it.
    std::vector<std::string> menu_categories() const;
    static bool shows_in_menu(effect const& entry);
    // The text of the category's submenu in the effect menu.
    std::string category_menu_text(std::string const& category) const;
};

} // namespace standin
