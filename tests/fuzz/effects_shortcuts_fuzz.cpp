// Any bytes as "effects_shortcuts.txt": at most nine slots are set and they are the leading
// ones, every line the reader kept is a line of the file, and saving and reading again
// gives the same slots and the same bytes. Read without any installed effect, the saved
// file comes back byte for byte, since every line in it names an effect.
#include <cstddef>
#include <cstdint>

#include "plugin/data/effect_lists.h"
#include "plugin/data/shortcut_file.h"
#include "tests/fuzz/list_file_fuzz_support.h"

using namespace list_file_fuzz;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const folder = work_folder();
    write_bytes(folder / "effects_search.txt", "");
    write_bytes(folder / "effects_shortcuts.txt", {reinterpret_cast<char const*>(data), size});

    EffectLists lists(folder.string(), nullptr);
    lists.set_effects(effects());
    check(lists.shortcuts().size() == EffectLists::shortcut_count, "not nine slots");
    auto const slots = positions(lists.shortcuts(), lists.effects());
    bool empty_seen = false;
    for (auto const& slot : slots) {
        check(slot.override_effect == -1, "a slot with an override");
        if (slot.effect == -1) {
            check(slot.name.empty(), "an empty slot with a label");
            empty_seen = true;
        } else {
            check(!empty_seen, "a set slot after an empty one");
            check(slot.name.find('=') == std::string::npos, "a label with =");
        }
    }

    auto const installed = effects();
    ShortcutFile const parsed = ShortcutFile::parse(text_of(data, size), installed);
    check(positions(parsed.slots, installed) == slots, "file and text read apart");
    check(is_subsequence(parsed.kept_lines, text_of(data, size)), "a kept line was changed");

    check(lists.save_lists(), "saving failed");
    std::string const saved = read_bytes(folder / "effects_shortcuts.txt");

    lists.set_effects(effects());
    check(positions(lists.shortcuts(), lists.effects()) == slots, "slots changed");
    check(lists.save_lists(), "saving failed");
    check(read_bytes(folder / "effects_shortcuts.txt") == saved, "a second save changed the file");

    lists.set_effects({});
    check(!lists.any_shortcut_set(), "a slot without effects");
    check(lists.save_lists(), "saving failed");
    check(read_bytes(folder / "effects_shortcuts.txt") == saved, "a line was lost without effects");
    return 0;
}
