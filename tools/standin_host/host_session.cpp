/*
 * Answers the plug-in's suite calls out of a scene held in memory and writes what it sees into a
 * run log. Handles given out are addresses of scene entries or of objects the session owns, and
 * later calls find them again by comparing addresses. The suite functions are plain function
 * pointers without a context, so they reach their session through one global that the constructor
 * sets and the destructor clears. Each first asks whether its slot is switched to fail. The
 * balance and leak checks afterwards read the counts and sets that these calls left behind.
 */
#include "tools/standin_host/host_session.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace standin {

namespace {

// The suite functions have no parameter that could tell two sessions apart, hence one pointer and
// one session at a time. It is set only once the constructor's checks have passed, so a
// constructor that throws leaves it null.
host_session* current_session = nullptr;

// Codes of this host's own refusals; the plug-in gives them no meaning.
constexpr host::error_code unknown_suite = 0x7A01;
// Comes from refuse, so this code always goes with a failure in the log.
constexpr host::error_code bad_argument = 0x7A02;
// An ordinary answer, such as the end of the effect list or a layer without a source. It is
// returned without a failure in the log, unlike bad_argument.
constexpr host::error_code nothing_there = 0x7A03;

// Indices into the session's suites, used by switch_for and by the switch checks in the
// constructor. The order must match the add calls in build_suites one for one, or a switch would
// act on another suite. world_2 must stay last, because build_suites takes the number of tables
// from it.
enum table : std::size_t {
    basic_table,
    register_6,
    utility_11,
    utility_10,
    layer_14,
    layer_5,
    layer_11,
    item_10,
    item_13,
    comp_9,
    comp_15,
    project_8,
    memory_1,
    effect_3,
    render_options_3,
    render_3,
    world_2,
};

// Shorthand for the live session; it throws std::logic_error when there is none.
host_session& s() {
    return host_session::current();
}

// The code a switched slot answers with, if it is told to fail.
std::optional<host::error_code> failing(std::size_t table, int slot) {
    // switch_for also logs a switched call and stamps its time for the capture stages, so asking
    // has effects. That is why the suite functions ask before they check their arguments: a
    // refused call is still seen.
    auto const action = s().switch_for(table, slot);
    if (action.what == slot_switches::kind::fail)
        return action.code;
    // A fault switch ends here too: the function carries on as usual and asks faulting at the
    // point where it hands out its pointer. Callers test whether the optional holds a code, not
    // whether that code is zero.
    return std::nullopt;
}

// A second question about the same call, after failing. While a capture is timed, such a call
// therefore stands twice in the timeline, and a fault switch is logged twice.
bool faulting(std::size_t table, int slot) {
    return s().switch_for(table, slot).what == slot_switches::kind::fault;
}

// The slots whose fault hands back a null data pointer the caller reads through.
bool can_fault(std::size_t table, int slot) {
    // Keep this list equal to the places that call faulting: acquire_suite, lock_mem_handle and
    // get_world_info. The constructor rejects a fault switch on any other slot, where it would
    // have no effect.
    return (table == basic_table && slot == 0) || (table == memory_1 && slot == 2) ||
           (table == world_2 && slot == 7);
}

// The common way out for a call the plug-in should not have made: the reason goes into the log as
// a failure, and the plug-in gets an error code instead of a crash.
host::error_code refuse(std::string const& why) {
    s().log.fail(why);
    return bad_argument;
}

// Finds a handle by comparing it with the address of each record, without ever reading through it,
// so a null, stale or foreign handle just gives -1. Handles rely on records staying where they
// are; a deque keeps its elements in place when it grows at either end.
template <class Record, class Handle>
int index_of(std::deque<Record>& list, Handle handle) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (reinterpret_cast<Handle>(&list[i]) == handle)
            return static_cast<int>(i);
    }
    return -1;
}

// A name cut at a character boundary so that it fits with its terminating zero.
void copy_name(char* buffer, std::size_t size, std::string const& name) {
    // One byte is kept back for the terminating zero, so size must be at least 1.
    std::size_t length = std::min(name.size(), size - 1);
    // A byte of the form 10xxxxxx continues a UTF-8 character, so a cut in front of one would
    // split it. For a name of bytes 61 62 C3 A9 and a size of 4, length starts at 3, name[3] is
    // A9, and length drops to 2, which leaves "ab". With names_cut_in_characters set the loop is
    // skipped and the lone C3 stays in the buffer.
    while (!s().world.names_cut_in_characters && length > 0 && length < name.size() &&
           (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
}

// Like item_at and comp_at, this does not check its index. Scene links use a negative number for
// "none", which callers must rule out first, as the cast would turn it into a huge index.
host::layer_handle layer_at(int index) {
    return reinterpret_cast<host::layer_handle>(&s().world.layers[static_cast<std::size_t>(index)]);
}
host::item_handle item_at(int index) {
    return reinterpret_cast<host::item_handle>(&s().world.items[static_cast<std::size_t>(index)]);
}
host::comp_handle comp_at(int index) {
    return reinterpret_cast<host::comp_handle>(&s().world.comps[static_cast<std::size_t>(index)]);
}

int layer_index(host::layer_handle layer) {
    return index_of(s().world.layers, layer);
}
int item_index(host::item_handle item) {
    return index_of(s().world.items, item);
}
int comp_index(host::comp_handle comp) {
    return index_of(s().world.comps, comp);
}

// The counterpart of index_of for objects the session owns through smart pointers. It returns an
// iterator rather than an index, so that the caller can erase the object, and compares addresses
// only, so an unknown handle ends at set.end().
template <class Set, class Handle>
auto find_owned(Set& set, Handle handle) {
    for (auto it = set.begin(); it != set.end(); ++it) {
        if (reinterpret_cast<Handle>(it->get()) == handle)
            return it;
    }
    return set.end();
}

// Goes through effect_index, which the constructor fills once, so the scene's effects must not be
// reordered or removed during a session. Null for a key that is not in the scene.
scene::effect const* effect_of(host::installed_effect_key key) {
    auto const found = s().effect_index.find(key);
    return found == s().effect_index.end() ? nullptr : &s().world.effects[found->second];
}

// --- Basic suite -----------------------------------------------------------

host::error_code acquire_suite(char const* name, std::int32_t version, void const** suite) {
    if (auto const code = failing(basic_table, 0))
        return *code;
    if (name == nullptr || suite == nullptr)
        return refuse("acquire_suite without a name or a result");
    for (auto& entry : s().suites) {
        // The first entry is the basic suite itself, the table these two functions belong to. It
        // is passed over, so asking for it by name ends as an unknown suite.
        if (&entry == &s().suites.front() || entry.name != name || entry.version != version)
            continue;
        // Counted per name and version, and also when the slot faults: the plug-in is told the
        // call succeeded, so it still owes a release.
        ++s().outstanding[{entry.name, version}];
        *suite = faulting(basic_table, 0) ? nullptr : entry.table.data();
        return host::no_error;
    }
    // An unknown suite is both listed, so that the log shows what was asked for, and counted as a
    // failure. The result pointer is left untouched.
    s().log.add("unknown_suites", {{"name", name}, {"version", version}});
    s().log.fail("unknown suite \"" + std::string(name) + "\" " + std::to_string(version));
    return unknown_suite;
}

host::error_code release_suite(char const* name, std::int32_t version) {
    if (auto const code = failing(basic_table, 1))
        return *code;
    if (name == nullptr)
        return refuse("release_suite without a name");
    auto const found = s().outstanding.find({name, version});
    // The entry stays in the map when its count reaches zero, so both cases have to be tested.
    // After two acquires, two releases bring the count to 0 and a third is refused.
    if (found == s().outstanding.end() || found->second == 0)
        return refuse("\"" + std::string(name) + "\" " + std::to_string(version) +
                      " released but not acquired");
    --found->second;
    return host::no_error;
}

// --- Register suite --------------------------------------------------------

host::error_code register_death_hook(host::plugin_id plugin, host::death_hook_fn hook,
                                     void* refcon) {
    if (auto const code = failing(register_6, 2))
        return *code;
    if (plugin != host_session::id)
        return refuse("register_death_hook with another plug-in's id");
    // The session holds one death hook and one idle hook; registering again replaces the earlier
    // function and its refcon.
    s().death = {hook, refcon};
    s().log.add("hooks", {{"hook", "death"}});
    return host::no_error;
}

host::error_code register_idle_hook(host::plugin_id plugin, host::idle_hook_fn hook, void* refcon) {
    if (auto const code = failing(register_6, 8))
        return *code;
    if (plugin != host_session::id)
        return refuse("register_idle_hook with another plug-in's id");
    s().idle = {hook, refcon};
    s().log.add("hooks", {{"hook", "idle"}});
    return host::no_error;
}

// --- Utility suites --------------------------------------------------------

host::error_code get_main_window(void** window) {
    if (auto const code = failing(utility_11, 9))
        return *code;
    if (window == nullptr)
        return refuse("get_main_window without a result");
    *window = s().main_window;
    return host::no_error;
}

// A handle holding the text and its terminating zero, or exactly size bytes of it (cut, or
// padded with zeros) when a size is given.
host::memory_handle new_block(std::string const& what, std::string const& text,
                              std::optional<std::size_t> size = std::nullopt) {
    // Without a size the block has room for the terminating zero: "16" takes 3 bytes. With a size
    // of 1 the same text gives a single '1' and no terminator, which lets a scene hand out text
    // that is not terminated. Bytes beyond the text keep the zero fill.
    auto block = std::make_unique<host_session::memory_block>(what, size ? *size : text.size() + 1,
                                                              std::uint8_t{0});
    std::memcpy(block->bytes.data(), text.data(), std::min(text.size(), block->bytes.size()));
    // The handle is taken before the move below, since block is null afterwards. Moving a
    // unique_ptr leaves the object where it is, so the address stays valid until free_mem_handle
    // erases it.
    auto const handle = reinterpret_cast<host::memory_handle>(block.get());
    s().memory.insert(std::move(block));
    return handle;
}

// execute_script recognises a preset by this exact text before and after the path. A script that
// differs by even a space is logged but not recorded as an applied preset.
constexpr char preset_script_start[] = "app.project.activeItem.applyPreset(new File(\"";
constexpr char preset_script_end[] = "\"));";

std::string bits_of(std::int32_t code) {
    switch (code) {
    case host::bit_depth_8:
        return "8";
    case host::bit_depth_16:
        return "16";
    case host::bit_depth_32:
        return "32";
    default:
        return "?";
    }
}

// The value of one hexadecimal digit, or -1, which decode_literal takes as a broken escape.
int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Writes a code of at most four hexadecimal digits as one to three UTF-8 bytes. 0xE9 is below
// 0x800 and gives C3 A9; 0x20AC gives E2 82 AC.
void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text of a double-quoted string literal of the host's script language, as its engine
// reads it; none when the literal would not parse (a bare quote, a line break, an escape
// cut short). A character escape the language does not name stands for the character.
std::optional<std::string> decode_literal(std::string const& literal) {
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        char const c = literal[i];
        if (c == '"' || c == '\n' || c == '\r')
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has none, so
        // the literal does not parse.
        if (++i == literal.size())
            return std::nullopt;
        char const e = literal[i];
        std::size_t const digits = e == 'x' ? 2 : e == 'u' ? 4 : 0;
        if (digits != 0) {
            unsigned code = 0;
            for (std::size_t d = 1; d <= digits; ++d) {
                // The bound is tested before the character is read, so an escape cut short by the
                // end of the text fails the same way as one with a wrong digit.
                int const value = i + d < literal.size() ? hex_digit(literal[i + d]) : -1;
                if (value < 0)
                    return std::nullopt;
                code = code * 16 + static_cast<unsigned>(value);
            }
            // i stands on the x or u, and the loop adds one more. For \x41 the code is 4 * 16 + 1
            // = 65, i moves on by 2 to the last digit, and the next round starts behind it.
            i += digits;
            append_utf8(out, code);
            continue;
        }
        switch (e) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'v':
            out += '\v';
            break;
        case '0':
            out += '\0';
            break;
        // This also covers \\, \" and \/, which stand for the character itself. Doubled
        // backslashes in a Windows path thus come out as single ones.
        default:
            out += e;
            break;
        }
    }
    return out;
}

host::error_code execute_script(host::plugin_id plugin, char const* script, std::int32_t encoding,
                                host::memory_handle* result, host::memory_handle* error) {
    if (auto const code = failing(utility_10, 27))
        return *code;
    if (plugin != host_session::id || script == nullptr)
        return refuse("execute_script with another plug-in's id or without a script");
    std::string const text = script;
    // Logged before any answer is chosen, so scripts the scene knows nothing about show up as
    // well. Whether the caller passed places for the result and the error is logged because both
    // are optional.
    s().log.add("scripts", {{"text", text},
                            {"encoding", encoding},
                            {"wants_result", result != nullptr},
                            {"wants_error", error != nullptr}});
    std::string answer;
    std::optional<std::size_t> answer_size;
    std::optional<std::string> error_text;
    host::error_code code = host::no_error;
    // A flag of its own, because a scene's answer may be empty text. An answer from the scene also
    // switches off both built-in cases below, so a scene can override them.
    bool answered = false;
    // The script must match the whole text, and the first matching entry wins.
    for (auto const& entry : s().world.script_answers) {
        if (entry.script == text) {
            answer = entry.result;
            answer_size = entry.result_size;
            error_text = entry.error;
            code = entry.code;
            answered = true;
            break;
        }
    }
    // With no project open the answer stays empty, and the script still succeeds.
    if (!answered && text == "app.project.bitsPerChannel" && s().world.open_project)
        answer = bits_of(s().world.open_project->bit_depth);
    // sizeof counts the terminating zero of the array, which is no part of the script text.
    std::size_t const start = sizeof(preset_script_start) - 1;
    std::size_t const end = sizeof(preset_script_end) - 1;
    // The length test comes first: without it the start and the end could overlap in a short
    // script, and the subtraction in substr below would wrap around.
    if (!answered && text.size() >= start + end &&
        text.compare(0, start, preset_script_start) == 0 &&
        text.compare(text.size() - end, end, preset_script_end) == 0) {
        auto const literal = text.substr(start, text.size() - start - end);
        auto const path = decode_literal(literal);
        // The script names no layer, so the scene's active layer is recorded as the target. A path
        // that does not decode is recorded as null next to the raw literal, and then counted as a
        // failure.
        s().record_apply("preset script",
                         {{"preset", path ? nlohmann::json(*path) : nlohmann::json(nullptr)},
                          {"literal", literal}},
                         s().world.active_layer);
        if (!path)
            s().log.fail("a preset script whose path is no string literal: " + literal);
    }
    // A failing script hands out no handles, so the caller has nothing to free.
    if (code != host::no_error)
        return code;
    // When a result is wanted there is always a handle, even for a script without an answer: it
    // then holds just the terminating zero. The plug-in owns it and must free it, or check_leaks
    // reports it.
    if (result != nullptr)
        *result = new_block("script result", answer, answer_size);
    // Unlike the result, the error handle is written only when the scene gives an error text;
    // otherwise the caller's variable keeps its old value.
    if (error != nullptr && error_text)
        *error = new_block("script error", *error_text);
    return host::no_error;
}

// --- Layer suites ----------------------------------------------------------

host::error_code get_active_layer(host::layer_handle* layer) {
    // Having no active layer is not an error: the call succeeds and hands back null, which the
    // plug-in has to test for.
    if (auto const code = failing(layer_14, 2))
        return *code;
    if (layer == nullptr)
        return refuse("get_active_layer without a result");
    *layer = s().world.active_layer < 0 ? nullptr : layer_at(s().world.active_layer);
    return host::no_error;
}

host::error_code get_object_type(host::layer_handle layer, std::int32_t* type) {
    if (auto const code = failing(layer_14, 28))
        return *code;
    auto const index = layer_index(layer);
    // The index is checked here because the next line casts it to an unsigned type.
    if (index < 0 || type == nullptr)
        return refuse("get_object_type of no layer of the scene");
    *type = s().world.layers[static_cast<std::size_t>(index)].object_type;
    return host::no_error;
}

host::error_code get_layer_name(host::plugin_id plugin, host::layer_handle layer, char* layer_name,
                                char* source_name) {
    if (auto const code = failing(layer_5, 6))
        return *code;
    auto const index = layer_index(layer);
    if (plugin != host_session::id || index < 0 || layer_name == nullptr)
        return refuse("get_layer_name of no layer of the scene");
    auto const& entry = s().world.layers[static_cast<std::size_t>(index)];
    copy_name(layer_name, host::layer_name_size, entry.name);
    // The source name is optional and the layer name is not. A layer without a source gets an
    // empty source name, while get_source_item answers nothing_there for the same layer.
    if (source_name != nullptr) {
        copy_name(source_name, host::layer_name_size,
                  entry.source < 0 ? std::string()
                                   : s().world.items[static_cast<std::size_t>(entry.source)].name);
    }
    return host::no_error;
}

host::error_code get_source_item(host::layer_handle layer, host::item_handle* item) {
    if (auto const code = failing(layer_11, 4))
        return *code;
    auto const index = layer_index(layer);
    if (index < 0 || item == nullptr)
        return refuse("get_source_item of no layer of the scene");
    auto const source = s().world.layers[static_cast<std::size_t>(index)].source;
    // The plug-in may well ask this of a layer that has no source, so it is no refusal; *item is
    // left unset.
    if (source < 0)
        return nothing_there;
    *item = item_at(source);
    return host::no_error;
}

host::error_code get_parent_comp(host::layer_handle layer, host::comp_handle* comp) {
    if (auto const code = failing(layer_11, 6))
        return *code;
    auto const index = layer_index(layer);
    if (index < 0 || comp == nullptr)
        return refuse("get_parent_comp of no layer of the scene");
    *comp = comp_at(s().world.layers[static_cast<std::size_t>(index)].comp);
    return host::no_error;
}

host::error_code get_layer_time(host::layer_handle layer, std::int32_t mode,
                                host::time_value* time) {
    if (auto const code = failing(layer_11, 14))
        return *code;
    auto const index = layer_index(layer);
    if (index < 0 || time == nullptr)
        return refuse("get_current_time of no layer of the scene");
    // Only layer time is served. The scene stores one time per layer, so an answer in another mode
    // would pass off a layer time as something else.
    if (mode != host::layer_time_mode_layer)
        return refuse("get_current_time in time mode " + std::to_string(mode));
    *time = s().world.layers[static_cast<std::size_t>(index)].time;
    return host::no_error;
}

// --- Item suites -----------------------------------------------------------

host::error_code get_active_item(host::item_handle* item) {
    if (auto const code = failing(item_10, 2))
        return *code;
    if (item == nullptr)
        return refuse("get_active_item without a result");
    *item = s().world.active_item < 0 ? nullptr : item_at(s().world.active_item);
    return host::no_error;
}

// Null for a handle that is not in the scene. The item functions below test this result together
// with their other arguments, before they write anything.
scene::item* item_of(host::item_handle item) {
    auto const index = item_index(item);
    return index < 0 ? nullptr : &s().world.items[static_cast<std::size_t>(index)];
}

host::error_code get_item_type(host::item_handle item, std::int32_t* type) {
    if (auto const code = failing(item_10, 5))
        return *code;
    auto const* entry = item_of(item);
    if (entry == nullptr || type == nullptr)
        return refuse("get_item_type of no item of the scene");
    *type = entry->type;
    return host::no_error;
}

host::error_code get_item_name(host::plugin_id plugin, host::item_handle item, char* name) {
    if (auto const code = failing(item_10, 7))
        return *code;
    auto const* entry = item_of(item);
    if (plugin != host_session::id || entry == nullptr || name == nullptr)
        return refuse("get_item_name of no item of the scene");
    copy_name(name, host::item_name_size, entry->name);
    return host::no_error;
}

host::error_code get_item_time(host::item_handle item, host::time_value* time) {
    if (auto const code = failing(item_10, 15))
        return *code;
    auto const* entry = item_of(item);
    if (entry == nullptr || time == nullptr)
        return refuse("get_item_current_time of no item of the scene");
    *time = entry->time;
    return host::no_error;
}

host::error_code get_pixel_aspect_ratio(host::item_handle item, host::ratio* aspect) {
    if (auto const code = failing(item_13, 17))
        return *code;
    auto const* entry = item_of(item);
    if (entry == nullptr || aspect == nullptr)
        return refuse("get_pixel_aspect_ratio of no item of the scene");
    *aspect = entry->pixel_aspect;
    return host::no_error;
}

// --- Comp suites -----------------------------------------------------------

host::error_code get_comp_from_item(host::item_handle item, host::comp_handle* comp) {
    if (auto const code = failing(comp_9, 0))
        return *code;
    auto const* entry = item_of(item);
    // An item that is no composition has a negative comp and gives null with success. Only a
    // handle from outside the scene is refused.
    if (entry == nullptr || comp == nullptr)
        return refuse("get_comp_from_item of no item of the scene");
    *comp = entry->comp < 0 ? nullptr : comp_at(entry->comp);
    return host::no_error;
}

host::error_code get_item_from_comp(host::comp_handle comp, host::item_handle* item) {
    if (auto const code = failing(comp_15, 1))
        return *code;
    auto const index = comp_index(comp);
    if (index < 0 || item == nullptr)
        return refuse("get_item_from_comp of no composition of the scene");
    *item = item_at(s().world.comps[static_cast<std::size_t>(index)].item);
    return host::no_error;
}

// --- Project suite ---------------------------------------------------------

host::project_handle the_project() {
    // The handle is the address of the value inside the optional, so open_project must hold one.
    // get_project_by_index and is_project check that first.
    return reinterpret_cast<host::project_handle>(&*s().world.open_project);
}

bool is_project(host::project_handle project) {
    // The order matters: with no project open, the_project would dereference an empty optional.
    return s().world.open_project && project == the_project();
}

host::error_code get_project_by_index(std::int32_t index, host::project_handle* project) {
    if (auto const code = failing(project_8, 1))
        return *code;
    if (project == nullptr)
        return refuse("get_project_by_index without a result");
    // There is at most one project, at index 0. Any other index, or no open project, is an
    // ordinary "nothing there".
    if (index != 0 || !s().world.open_project)
        return nothing_there;
    *project = the_project();
    return host::no_error;
}

host::error_code get_project_name(host::project_handle project, char* name) {
    if (auto const code = failing(project_8, 2))
        return *code;
    if (!is_project(project) || name == nullptr)
        return refuse("get_project_name of no project of the scene");
    copy_name(name, host::project_name_size, s().world.open_project->name);
    return host::no_error;
}

host::error_code get_project_bit_depth(host::project_handle project, std::int32_t* depth) {
    if (auto const code = failing(project_8, 12))
        return *code;
    if (!is_project(project) || depth == nullptr)
        return refuse("get_project_bit_depth of no project of the scene");
    *depth = s().world.open_project->bit_depth;
    return host::no_error;
}

// --- Memory suite ----------------------------------------------------------

host::error_code new_mem_handle(host::plugin_id plugin, char const* what, std::uint64_t size,
                                std::int32_t flags, host::memory_handle* handle) {
    if (auto const code = failing(memory_1, 0))
        return *code;
    // A size of exactly 1 GiB is still accepted and one byte more is refused, so a size that went
    // wrong in a calculation shows up as a refusal instead of a huge allocation.
    if (plugin != host_session::id || what == nullptr || handle == nullptr || size > (1u << 30))
        return refuse("new_mem_handle with a bad argument");
    // Without the clearing flag the bytes are not zero, as a real allocator's need not be.
    auto block = std::make_unique<host_session::memory_block>(
        what, static_cast<std::size_t>(size),
        (flags & host::memory_flag_clear) != 0 ? std::uint8_t{0} : std::uint8_t{0xCD});
    *handle = reinterpret_cast<host::memory_handle>(block.get());
    s().memory.insert(std::move(block));
    return host::no_error;
}

host::error_code lock_mem_handle(host::memory_handle handle, void** bytes) {
    if (auto const code = failing(memory_1, 2))
        return *code;
    // Locks are not counted: the address is the same on each call and holds until the handle is
    // freed.
    auto const found = find_owned(s().memory, handle);
    if (found == s().memory.end() || bytes == nullptr)
        return refuse("lock_mem_handle of no handle of the host");
    *bytes = faulting(memory_1, 2) ? nullptr : (*found)->bytes.data();
    return host::no_error;
}

host::error_code free_mem_handle(host::memory_handle handle) {
    if (auto const code = failing(memory_1, 3))
        return *code;
    auto const found = find_owned(s().memory, handle);
    // A second free of the same handle ends here, because the first one took it out of the set.
    if (found == s().memory.end())
        return refuse("free_mem_handle of no handle of the host");
    s().memory.erase(found);
    return host::no_error;
}

// --- Effect suite ----------------------------------------------------------

host::error_code dispose_effect(host::effect_ref_handle effect) {
    if (auto const code = failing(effect_3, 8))
        return *code;
    auto const found = find_owned(s().applied, effect);
    // The reference goes, but the log keeps the record of the effect that was applied. References
    // still in the set at the end are reported by check_leaks.
    if (found == s().applied.end())
        return refuse("dispose_effect of no effect the host applied");
    s().applied.erase(found);
    return host::no_error;
}

host::error_code apply_effect(host::plugin_id plugin, host::layer_handle layer,
                              host::installed_effect_key key, host::effect_ref_handle* effect) {
    if (auto const code = failing(effect_3, 9))
        return *code;
    auto const index = layer_index(layer);
    auto const* entry = effect_of(key);
    if (plugin != host_session::id || index < 0 || entry == nullptr || effect == nullptr)
        return refuse("apply_effect with no layer or no installed effect of the scene");
    // The scene's layers are not changed by this; the entry in the log is the only trace of the
    // effect, next to the reference handed out below.
    s().record_apply("effect suite",
                     {{"effect", entry->name}, {"category", entry->category}, {"key", key}}, index);
    auto reference =
        std::make_unique<host_session::applied_effect>(host_session::applied_effect{key});
    *effect = reinterpret_cast<host::effect_ref_handle>(reference.get());
    s().applied.insert(std::move(reference));
    return host::no_error;
}

host::error_code get_num_installed_effects(std::int32_t* count) {
    if (auto const code = failing(effect_3, 11))
        return *code;
    if (count == nullptr)
        return refuse("get_num_installed_effects without a result");
    *count = static_cast<std::int32_t>(s().world.effects.size());
    return host::no_error;
}

host::error_code get_next_installed_effect(host::installed_effect_key key,
                                           host::installed_effect_key* next) {
    if (auto const code = failing(effect_3, 12))
        return *code;
    if (next == nullptr)
        return refuse("get_next_installed_effect without a result");
    auto const& effects = s().world.effects;
    // The walk over the effects starts with no_effect_key and goes on with the key handed out
    // last. With keys 5, 9 and 7 in the scene it yields them in just that order, the scene's own,
    // and then nothing_there.
    if (key == host::no_effect_key) {
        if (effects.empty())
            return nothing_there;
        *next = effects.front().key;
        return host::no_error;
    }
    auto const found = s().effect_index.find(key);
    // A key the scene does not hold has no successor. This is refused, so that a broken walk is
    // not mistaken for the end of the list.
    if (found == s().effect_index.end())
        return refuse("get_next_installed_effect after no key of the host");
    if (found->second + 1 >= effects.size())
        return nothing_there;
    *next = effects[found->second + 1].key;
    return host::no_error;
}

host::error_code get_effect_name(host::installed_effect_key key, char* name) {
    if (auto const code = failing(effect_3, 13))
        return *code;
    auto const* entry = effect_of(key);
    if (entry == nullptr || name == nullptr)
        return refuse("get_effect_name of no installed effect");
    copy_name(name, host::effect_name_size, entry->name);
    return host::no_error;
}

host::error_code get_effect_category(host::installed_effect_key key, char* category) {
    if (auto const code = failing(effect_3, 15))
        return *code;
    auto const* entry = effect_of(key);
    if (entry == nullptr || category == nullptr)
        return refuse("get_effect_category of no installed effect");
    copy_name(category, host::effect_category_size, entry->category);
    return host::no_error;
}

// --- Render options, render and world suites --------------------------------

host_session::render_options* options_of(host::render_options_handle handle) {
    // The pointer is only borrowed: the session keeps the options in its set, and no slot here
    // removes them.
    auto const found = find_owned(s().options, handle);
    return found == s().options.end() ? nullptr : found->get();
}

host::error_code new_from_item(host::plugin_id plugin, host::item_handle item,
                               host::render_options_handle* options) {
    if (auto const code = failing(render_options_3, 0))
        return *code;
    auto const index = item_index(item);
    if (plugin != host_session::id || index < 0 || options == nullptr)
        return refuse("new_from_item of no item of the scene");
    auto made = std::make_unique<host_session::render_options>();
    // The item is kept as an index. The downsample factors start as the item's own, so a plug-in
    // that does not call set_downsample_factor renders at the item's current resolution.
    made->item = index;
    made->downsample_x = s().world.items[static_cast<std::size_t>(index)].downsample_x;
    made->downsample_y = s().world.items[static_cast<std::size_t>(index)].downsample_y;
    *options = reinterpret_cast<host::render_options_handle>(made.get());
    s().options.insert(std::move(made));
    ++s().options_made;
    return host::no_error;
}

host::error_code set_time(host::render_options_handle options, host::time_value time) {
    if (auto const code = failing(render_options_3, 3))
        return *code;
    auto* entry = options_of(options);
    if (entry == nullptr || time.scale == 0)
        return refuse("set_time of no render options, or with no scale");
    entry->time = time;
    return host::no_error;
}

host::error_code set_world_type(host::render_options_handle options, std::int32_t type) {
    if (auto const code = failing(render_options_3, 9))
        return *code;
    auto* entry = options_of(options);
    // Takes the world types as one ascending run of constants. The check keeps out values that
    // channel_bytes_of would size as 32-bit channels.
    if (entry == nullptr || type < host::world_type_8 || type > host::world_type_32)
        return refuse("set_world_type of no render options, or of no world type");
    entry->world_type = type;
    return host::no_error;
}

host::error_code set_downsample_factor(host::render_options_handle options, std::int16_t x,
                                       std::int16_t y) {
    if (auto const code = failing(render_options_3, 11))
        return *code;
    // Logged ahead of the check, so a refused factor is visible in the log too. The factors later
    // divide the frame's size, which is why anything below 1 must not get through.
    s().log.add("downsample_factors", nlohmann::json::array({x, y}));
    auto* entry = options_of(options);
    if (entry == nullptr || x < 1 || y < 1)
        return refuse("set_downsample_factor of no render options, or below 1");
    entry->downsample_x = x;
    entry->downsample_y = y;
    return host::no_error;
}

// Bytes per channel, with four channels to a pixel. Whatever is neither 8 nor 16 bits counts as a
// 4-byte float.
std::size_t channel_bytes_of(std::int32_t world_type) {
    return world_type == host::world_type_8 ? 1 : world_type == host::world_type_16 ? 2 : 4;
}

// Bytes after each row's pixels, filled with a value no pixel of the pattern holds in that
// place, so that a conversion that reads them, or takes a row to start where the last
// one's pixels end, shows it.
constexpr std::uint64_t row_padding = 24;
// The tight rows of a conversion that ignores row_bytes would drift into these bytes from the
// second row on.
constexpr std::uint8_t padding_byte = 0xA5;

// The item's pattern in the world's own channel type: 8-bit values as they are, 16-bit
// ones scaled to 32767 (the full pattern at the host's full value, 32768) and floats
// scaled to 1.
void fill_frame(host_session::frame& out, std::int32_t world_type, frame_pattern pattern) {
    std::size_t const channel = channel_bytes_of(world_type);
    auto const width = static_cast<std::uint64_t>(out.width);
    // A frame 10 pixels wide takes 10 * 4 * 1 + 24 = 64 bytes a row with 8-bit channels, 104 with
    // 16-bit ones and 184 with floats. The sum is done in 64 bits.
    out.row_bytes = width * 4 * channel + row_padding;
    // The whole buffer gets the padding value first. The loops then overwrite the pixels alone,
    // which leaves it standing at the end of each row.
    out.pixels.assign(out.row_bytes * static_cast<std::uint64_t>(out.height), padding_byte);
    for (std::int64_t y = 0; y < out.height; ++y) {
        // Each row starts from its own offset; carrying target over from the last row would write
        // into the padding.
        auto* target = out.pixels.data() + static_cast<std::uint64_t>(y) * out.row_bytes;
        for (std::int64_t x = 0; x < out.width; ++x) {
            std::array<std::uint8_t, 4> pixel{};
            if (pattern == frame_pattern::landscape)
                pixel = standin::landscape_pixel(x, y, out.height);
            else
                for (int c = 0; c < 4; ++c)
                    pixel[static_cast<std::size_t>(c)] = pattern_value(pattern, x, y, c);
            // The four values are stored in the order alpha, red, green, blue.
            for (std::uint8_t const value : pixel) {
                if (channel == 1) {
                    *target = value;
                } else if (channel == 2) {
                    // 255 becomes 32767 and 128 becomes 16448 (16447.75 rounded). Only the full
                    // pattern reaches 32768, so a conversion that assumes 32767 as the largest
                    // value is put to the test there.
                    auto const v =
                        pattern == frame_pattern::full
                            ? std::uint16_t{32768}
                            : static_cast<std::uint16_t>(std::lround(value * 32767.0 / 255.0));
                    // Copied by bytes, since target is a byte pointer into the buffer and not an
                    // object of the channel's type.
                    std::memcpy(target, &v, 2);
                } else {
                    float const v = static_cast<float>(value) / 255.0f;
                    std::memcpy(target, &v, 4);
                }
                target += channel;
            }
        }
    }
}

host::error_code render_and_checkout_frame(host::render_options_handle options,
                                           host::render_cancel_fn, void*,
                                           host::frame_receipt_handle* receipt) {
    if (auto const code = failing(render_3, 0))
        return *code;
    auto const* entry = options_of(options);
    if (entry == nullptr || receipt == nullptr)
        return refuse("render_and_checkout_frame of no render options");
    // Built aside and stored only at the end, so the call list starts empty after the render and
    // does not contain the render call itself.
    host_session::capture_timeline timeline;
    timeline.render_start = host_session::capture_timeline::clock::now();
    auto const& item = s().world.items[static_cast<std::size_t>(entry->item)];
    auto made = std::make_unique<host_session::frame>();
    // Whole-number division drops the remainder: 101 pixels at a factor of 2 give a frame 50 wide.
    // The log entry below holds these final sizes.
    made->width = item.width / entry->downsample_x;
    made->height = item.height / entry->downsample_y;
    fill_frame(*made, entry->world_type, item.pattern);
    s().log.add("renders", {{"item", item.name},
                            {"time", {entry->time.value, entry->time.scale}},
                            {"world_type", entry->world_type},
                            {"downsample", {entry->downsample_x, entry->downsample_y}},
                            {"width", made->width},
                            {"height", made->height},
                            {"row_bytes", made->row_bytes}});
    *receipt = reinterpret_cast<host::frame_receipt_handle>(made.get());
    s().frames.insert(std::move(made));
    ++s().frames_rendered;
    timeline.render_end = host_session::capture_timeline::clock::now();
    // From here on switch_for stamps each suite call, until checkin_frame finds no frame left. A
    // second render before that replaces the timeline and its calls.
    s().timeline = std::move(timeline);
    return host::no_error;
}

double milliseconds(std::chrono::steady_clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// The stages of the capture that ends with this check-in, told apart by the calls the
// plug-in makes between them: it reads the world, converts it, asks for the pixel aspect
// ratio, resizes, and then delivers, which for the capture folder starts after the names
// it asks for. The last call before the check-in thus marks the start of the delivery
// (with the PNG encoding, which the host cannot see apart from the writing).
void log_capture_stages(host_session::capture_timeline const& timeline) {
    // Entries have the form "name version:slot" that switch_for writes, and the names looked up
    // below must match it exactly.
    auto const& calls = timeline.calls;
    // The first match at or after from, or calls.size() when there is none. A missing world call
    // thus makes the next search start at the end and come back empty as well.
    auto const find = [&](char const* name, std::size_t from) {
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].first == name)
                return i;
        return calls.size();
    };
    std::size_t const world = find("AEGP World Suite 2:7", 0);
    std::size_t const aspect = find("AEGP Item Suite 13:17", world);
    // This must come before anything is indexed. It leaves out captures that never read the world
    // or asked for the aspect ratio, and those where no call follows the aspect ratio.
    if (calls.empty() || aspect + 1 >= calls.size())
        return;
    // The check-in itself is the last entry, because checkin_frame asked failing before it came
    // here.
    auto const checkin = calls.back().second;
    nlohmann::json stages = {
        {"render_ms", milliseconds(timeline.render_end - timeline.render_start)},
        {"conversion_ms", milliseconds(calls[aspect].second - calls[world].second)},
        {"total_ms", milliseconds(checkin - timeline.render_start)}};
    // Without a call between the resize and the delivery, the two are one stage here.
    if (aspect + 2 == calls.size()) {
        // The aspect call is directly followed by the check-in, as with index 5 in a list of 7.
        stages["aspect_resize_and_delivery_ms"] = milliseconds(checkin - calls[aspect].second);
    } else {
        // With the aspect call at index 5 in a list of 8, the resize runs from call 5 to call 6
        // and the delivery from call 6 to the check-in at 7. In a list of 9 the delivery starts at
        // call 7, and the time between calls 6 and 7 belongs to neither stage.
        stages["aspect_resize_ms"] = milliseconds(calls[aspect + 1].second - calls[aspect].second);
        stages["png_and_delivery_ms"] = milliseconds(checkin - calls[calls.size() - 2].second);
    }
    s().log.add("capture_stages", std::move(stages));
}

host::error_code checkin_frame(host::frame_receipt_handle receipt) {
    if (auto const code = failing(render_3, 1))
        return *code;
    auto const found = find_owned(s().frames, receipt);
    if (found == s().frames.end())
        return refuse("checkin_frame of no frame the host rendered");
    // This destroys the pixels as well, so the world handle and the base address of this frame are
    // dead from here on.
    s().frames.erase(found);
    ++s().frames_checked_in;
    // The stages are logged once, when the last frame is back. The timeline is then dropped, so
    // calls outside a capture are not stamped.
    if (s().timeline && s().frames.empty()) {
        log_capture_stages(*s().timeline);
        s().timeline.reset();
    }
    return host::no_error;
}

host::error_code get_receipt_world(host::frame_receipt_handle receipt, host::world_handle* world) {
    if (auto const code = failing(render_3, 2))
        return *code;
    auto const found = find_owned(s().frames, receipt);
    if (found == s().frames.end() || world == nullptr)
        return refuse("get_receipt_world of no frame the host rendered");
    // A frame is its own world: the world lives exactly as long as the frame is checked out.
    *world = reinterpret_cast<host::world_handle>(found->get());
    return host::no_error;
}

host::error_code get_world_info(host::world_handle world, void** base, std::uint64_t* row_bytes,
                                std::int32_t* width, std::int32_t* height) {
    if (auto const code = failing(world_2, 7))
        return *code;
    // World and receipt are the same address under two handle types, so the world is looked up
    // among the frames. Once the frame is checked in, its world is refused here.
    auto const found = find_owned(s().frames, reinterpret_cast<host::frame_receipt_handle>(world));
    if (found == s().frames.end() || base == nullptr || row_bytes == nullptr || width == nullptr ||
        height == nullptr)
        return refuse("get_world_info of no world of a checked-out frame");
    // On a fault only the base is null; the row size, width and height are still filled in and the
    // call reports success.
    auto& frame = **found;
    *base = faulting(world_2, 7) ? nullptr : frame.pixels.data();
    *row_bytes = frame.row_bytes;
    *width = frame.width;
    *height = frame.height;
    return host::no_error;
}

// Called for a slot no function was set for. table is the index build_suites gave the suite_table
// when it made it, which is how the suite's name and version are found again.
void on_trap(std::size_t table, std::size_t slot) {
    auto& session = s();
    auto const& entry = session.suites.at(table);
    session.log.add("traps", {{"suite", entry.name}, {"version", entry.version}, {"slot", slot}});
    session.log.fail("trap: \"" + entry.name + "\" " + std::to_string(entry.version) + " slot " +
                     std::to_string(slot));
}

} // namespace

// Takes the scene and the log from outside and fills the suite tables. The switches are checked
// against those tables, so a mistyped one fails at the start instead of quietly doing nothing.
host_session::host_session(scene& scene_in, run_log& log_in, slot_switches switches_in)
    : world(scene_in), log(log_in), switches(std::move(switches_in)) {
    if (current_session != nullptr)
        throw std::logic_error("host_session: one session at a time");
    build_suites();
    // Gives effect_of and get_next_installed_effect their way from key to position. Should two
    // effects share a key, the later position wins.
    for (std::size_t i = 0; i < world.effects.size(); ++i)
        effect_index[world.effects[i].key] = i;
    for (auto const& [key, action] : switches.all()) {
        auto const& [name, version, slot] = key;
        // suites.size() stands for "not found" and is no valid index, so the test below must look
        // at it before it uses suites[table].
        std::size_t table = suites.size();
        for (std::size_t i = 0; i < suites.size(); ++i) {
            if (suites[i].name == name && suites[i].version == version)
                table = i;
        }
        // The order of these conditions protects the later ones: the table must exist and the slot
        // be in range before is_trap is asked. A trap slot has no function that would consult the
        // switch.
        if (table == suites.size() || slot < 0 ||
            static_cast<std::size_t>(slot) >= suite_table::slot_count ||
            suites[table].table.is_trap(static_cast<std::size_t>(slot)))
            throw std::invalid_argument("switch of \"" + name + "\" " + std::to_string(version) +
                                        " slot " + std::to_string(slot) +
                                        ": the host answers no such slot");
        if (action.what == slot_switches::kind::fault && !can_fault(table, slot))
            throw std::invalid_argument("switch of \"" + name + "\" " + std::to_string(version) +
                                        " slot " + std::to_string(slot) +
                                        ": the slot hands back no pointer to fault on");
    }
    // The last steps, after all the checks: a constructor that throws gets no destructor call,
    // which would leave the global and the trap handler pointing at a dead session.
    current_session = this;
    previous_trap_handler = suite_table::set_trap_handler(&on_trap);
}

// Puts the earlier trap handler back and frees the place for the next session. Tables, handles and
// frames handed to the plug-in must not be used after this.
host_session::~host_session() {
    suite_table::set_trap_handler(previous_trap_handler);
    current_session = nullptr;
}

// Throws instead of returning null, so the suite functions can use the result without a test.
host_session& host_session::current() {
    if (current_session == nullptr)
        throw std::logic_error("host_session: a suite was called with no session");
    return *current_session;
}

// Looks up what the given slot has been told to do. Its callers pass the enumeration value and the
// same slot number that build_suites uses for the function.
slot_switches::action host_session::switch_for(std::size_t table, int slot) {
    auto const& entry = suites.at(table);
    // Stamped before the switch is looked up, so calls that go on to fail are part of the timeline
    // too.
    if (timeline)
        timeline->calls.emplace_back(entry.name + " " + std::to_string(entry.version) + ":" +
                                         std::to_string(slot),
                                     capture_timeline::clock::now());
    auto const action = switches.find(entry.name, entry.version, slot);
    // Only switched slots are logged, as proof that a requested failure was really reached.
    if (action.what != slot_switches::kind::none) {
        log.add("switched", {{"suite", entry.name},
                             {"version", entry.version},
                             {"slot", slot},
                             {"as", action.what == slot_switches::kind::fail ? "fail" : "fault"}});
    }
    return action;
}

// Shared by the preset script and apply_effect, so both ways of applying leave entries of one
// shape. what is taken by value because the fields are added to it here.
void host_session::record_apply(std::string const& by, nlohmann::json what, int layer_index) {
    what["by"] = by;
    // A negative index means there was no layer. The entry then has a null layer and neither a
    // comp nor a position.
    if (layer_index < 0) {
        what["layer"] = nullptr;
    } else {
        auto const& layer = world.layers[static_cast<std::size_t>(layer_index)];
        what["layer"] = layer.name;
        auto const& comp = world.comps[static_cast<std::size_t>(layer.comp)];
        what["comp"] = world.items[static_cast<std::size_t>(comp.item)].name;
        // The position counts from 0 in the composition's own layer list, which is separate from
        // the layer's index in the scene. The field is missing if the composition does not list
        // the layer.
        for (std::size_t i = 0; i < comp.layers.size(); ++i) {
            if (comp.layers[i] == layer_index)
                what["layer_position"] = i;
        }
    }
    log.add("effects_applied", std::move(what));
}

// Meant to run after a call into the plug-in, with after naming that call. Suites that were
// acquired and released again have a count of zero and are passed over.
void host_session::check_balance(std::string const& after) {
    nlohmann::json held = nlohmann::json::object();
    for (auto const& [suite, count] : outstanding) {
        if (count != 0)
            held[suite.first + " " + std::to_string(suite.second)] = count;
    }
    // A balanced call leaves no entry in the log at all.
    if (held.empty())
        return;
    log.add("suite_balance", {{"after", after}, {"held", held}});
    log.fail("suites still acquired after " + after + ": " + held.dump());
    // Reported once: the next call is checked from a clean count.
    outstanding.clear();
}

// Looks at what is left in the session's sets, so it belongs after the plug-in's last call. Each
// memory block is reported by the name the plug-in gave it; frames and effect references are
// reported by number.
void host_session::check_leaks() {
    for (auto const& block : memory) {
        log.add("leaks", {{"memory", block->what}, {"size", block->bytes.size()}});
        log.fail("memory handle \"" + block->what + "\" never freed");
    }
    // Written whether or not anything leaked. Render options appear only as a count, because no
    // slot here gives them back.
    log.set("accounting",
            {{"render_options", {{"made", options_made}}},
             {"frames", {{"rendered", frames_rendered}, {"checked_in", frames_checked_in}}}});
    if (!frames.empty())
        log.fail(std::to_string(frames.size()) + " rendered frames never checked in");
    if (!applied.empty())
        log.fail(std::to_string(applied.size()) + " applied effect references never disposed");
}

// Gives each slot its function. A slot number here must equal the one its function passes to
// failing, or a switch for that slot would not be noticed. Slots that are not set stay traps and
// end in on_trap.
void host_session::build_suites() {
    // suites.size() is read before the entry is added, so each table learns its own index: 0 for
    // the basic suite, 1 for the next. The reference returned points into suites, which is why the
    // room for all tables is reserved up front.
    auto add = [this](std::string name, std::int32_t version) -> suite_table& {
        suites.push_back({std::move(name), version, suite_table(suites.size())});
        return suites.back().table;
    };
    // The order of the table enumeration above.
    suites.reserve(world_2 + 1);
    // The basic suite has to come first, as acquire_suite passes over the front entry.
    auto& basic_suite = add(basic_suite_name, basic_suite_version);
    basic_suite.set(0, &acquire_suite);
    basic_suite.set(1, &release_suite);
    auto& reg = add(host::register_suite_6::name, host::register_suite_6::version);
    reg.set(2, &register_death_hook);
    reg.set(8, &register_idle_hook);
    add(host::utility_suite_11::name, host::utility_suite_11::version).set(9, &get_main_window);
    add(host::utility_suite_10::name, host::utility_suite_10::version).set(27, &execute_script);
    auto& l14 = add(host::layer_suite_14::name, host::layer_suite_14::version);
    l14.set(2, &get_active_layer);
    l14.set(28, &get_object_type);
    add(host::layer_suite_5::name, host::layer_suite_5::version).set(6, &get_layer_name);
    auto& l11 = add(host::layer_suite_11::name, host::layer_suite_11::version);
    l11.set(4, &get_source_item);
    l11.set(6, &get_parent_comp);
    l11.set(14, &get_layer_time);
    auto& i10 = add(host::item_suite_10::name, host::item_suite_10::version);
    i10.set(2, &get_active_item);
    i10.set(5, &get_item_type);
    i10.set(7, &get_item_name);
    i10.set(15, &get_item_time);
    add(host::item_suite_13::name, host::item_suite_13::version).set(17, &get_pixel_aspect_ratio);
    add(host::comp_suite_9::name, host::comp_suite_9::version).set(0, &get_comp_from_item);
    add(host::comp_suite_15::name, host::comp_suite_15::version).set(1, &get_item_from_comp);
    auto& p8 = add(host::project_suite_8::name, host::project_suite_8::version);
    p8.set(1, &get_project_by_index);
    p8.set(2, &get_project_name);
    p8.set(12, &get_project_bit_depth);
    auto& m1 = add(host::memory_suite_1::name, host::memory_suite_1::version);
    m1.set(0, &new_mem_handle);
    m1.set(2, &lock_mem_handle);
    m1.set(3, &free_mem_handle);
    auto& e3 = add(host::effect_suite_3::name, host::effect_suite_3::version);
    e3.set(8, &dispose_effect);
    e3.set(9, &apply_effect);
    e3.set(11, &get_num_installed_effects);
    e3.set(12, &get_next_installed_effect);
    e3.set(13, &get_effect_name);
    e3.set(15, &get_effect_category);
    auto& ro3 = add(host::render_options_suite_3::name, host::render_options_suite_3::version);
    ro3.set(0, &new_from_item);
    ro3.set(3, &set_time);
    ro3.set(9, &set_world_type);
    ro3.set(11, &set_downsample_factor);
    auto& r3 = add(host::render_suite_3::name, host::render_suite_3::version);
    r3.set(0, &render_and_checkout_frame);
    r3.set(1, &checkin_frame);
    r3.set(2, &get_receipt_world);
    add(host::world_suite_2::name, host::world_suite_2::version).set(7, &get_world_info);
}

} // namespace standin
