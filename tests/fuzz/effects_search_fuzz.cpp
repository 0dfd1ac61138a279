// Any bytes as "effects_search.txt": the lists read from it point into the effect list,
// every line the reader kept is a line of the file, and saving and reading again gives the
// same lists and the same bytes. Read without any installed effect, the saved file comes
// back byte for byte, since every line in it names an effect.
#include <cstddef>
#include <cstdint>

#include "plugin/data/effect_lists.h"
#include "plugin/data/search_file.h"
#include "tests/fuzz/list_file_fuzz_support.h"

using namespace list_file_fuzz;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const folder = work_folder();
    write_bytes(folder / "effects_search.txt", {reinterpret_cast<char const*>(data), size});
    write_bytes(folder / "effects_shortcuts.txt", "");

    EffectLists lists(folder.string(), nullptr);
    lists.set_effects(effects());
    auto const favourites = positions(lists.favourites(), lists.effects());
    auto const blacklist = positions(lists.blacklist(), lists.effects());
    for (auto const& entry : blacklist)
        check(entry.override_effect == -1, "a blacklist entry with an override");

    auto const installed = effects();
    SearchFile const parsed = SearchFile::parse(text_of(data, size), installed);
    check(positions(parsed.favourites, installed) == favourites, "file and text read apart");
    check(positions(parsed.blacklist, installed) == blacklist, "file and text read apart");
    check(is_subsequence(parsed.kept_lines, text_of(data, size)), "a kept line was changed");

    check(lists.save_lists(), "saving failed");
    std::string const saved = read_bytes(folder / "effects_search.txt");
    check(saved.empty() || saved.back() == '\n', "a line without its line feed");

    lists.set_effects(effects());
    check(positions(lists.favourites(), lists.effects()) == favourites, "favourites changed");
    check(positions(lists.blacklist(), lists.effects()) == blacklist, "blacklist changed");
    check(lists.save_lists(), "saving failed");
    check(read_bytes(folder / "effects_search.txt") == saved, "a second save changed the file");

    lists.set_effects({});
    check(lists.favourites().empty() && lists.blacklist().empty(), "entries without effects");
    check(lists.save_lists(), "saving failed");
    check(read_bytes(folder / "effects_search.txt") == saved, "a line was lost without effects");
    return 0;
}
