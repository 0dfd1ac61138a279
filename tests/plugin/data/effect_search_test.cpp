/*
 * Checks which effects EffectSearch::rank finds and in what order, first against hand-written
 * lists and then against a slow reference, plain_ranking. A fixture test fills favourites and
 * blacklist, calls rank and compares the names in effect_hits and preset_hits, which are two
 * separate rankings. Entries and hits are pointers into one effect list, so an effect is
 * identified by its address, and the list must not move while they are in use. The last test sends
 * the same queries through the index and through the reference and expects equal hits and equal
 * favourite counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugin/data/effect_index.h"
#include "plugin/data/effect_search.h"
#include "tests/plugin/data/sample_effects.h"

using plugin_testing::make_effect;
using plugin_testing::named;

namespace {

using Names = std::vector<std::string>;

// Keeps the order of the hits, so that comparing the result checks the ranking as well as the
// membership.
Names names_of(std::vector<EffectInfo const*> const& hits) {
    Names names;
    for (auto const* hit : hits)
        names.push_back(hit->name);
    return names;
}

// Effects in list order chosen so that each pass has something to find.
class EffectSearchTest : public ::testing::Test {
protected:
    // The entries with an empty category, ids -1, -2 and 7, are the ones the tests expect among
    // the presets. The vector is const, so addresses taken from it stay valid for the whole test.
    std::vector<EffectInfo> const effects = {
        make_effect(1, "Gaussian Blur", "Blur"),   make_effect(2, "Blur Tool", "Blur"),
        make_effect(3, "Noise", "Noise"),          make_effect(4, "Radial Blur", "Blur"),
        make_effect(5, "Blurry Lights", "Light"),  make_effect(6, "Curves", "Color"),
        make_effect(-1, "Soft Blur Preset", ""),   make_effect(-2, "Blur In", ""),
        make_effect(7, "Unsorted Blur Thing", ""), make_effect(8, "Levels", "Color"),
    };
    // Gives the address of the list's own element, not of a copy: a copy would count as an effect
    // outside the list.
    EffectInfo const* effect(std::string const& name) const { return &named(effects, name); }

    std::vector<EffectEntry> favourites;
    std::vector<EffectEntry> blacklist;

    // The EffectIndex is a temporary that is gone when this returns. The hits can still be read,
    // because they point into effects, which the fixture owns.
    EffectSearch rank(std::string const& query) const {
        return EffectSearch::rank(query, EffectIndex(effects), favourites, blacklist);
    }
};

TEST_F(EffectSearchTest, RanksFavouritePrefixesThenInfixesThenNamePrefixesThenInfixes) {
    favourites = {{"fog", effect("Radial Blur"), nullptr},
                  {"noblur", effect("Noise"), nullptr},
                  {"blurry lights", effect("Blurry Lights"), nullptr},
                  {"sb", effect("Soft Blur Preset"), nullptr},
                  {"blurin", effect("Blur In"), nullptr}};
    // The query is folded to "blur". Among the favourites, "blurry lights" and "blurin" start with
    // it and "noblur" holds it, which gives Blurry Lights, Blur In and then Noise; "fog" and "sb"
    // do not match. Names starting with it add Blur Tool, and names holding it add Gaussian Blur,
    // Radial Blur and the two remaining presets, in list order.
    EffectSearch const found = rank("BLUR");
    EXPECT_EQ(names_of(found.effect_hits),
              (Names{"Blurry Lights", "Noise", "Blur Tool", "Gaussian Blur", "Radial Blur"}));
    EXPECT_EQ(names_of(found.preset_hits),
              (Names{"Blur In", "Soft Blur Preset", "Unsorted Blur Thing"}));
    // Favourites come first in each hit list, so a count is enough to mark them: with 2 favourite
    // effects, positions 0 and 1 are favourites and position 2 is not.
    EXPECT_EQ(found.favourite_effects, 2u);
    EXPECT_EQ(found.favourite_presets, 1u);
    EXPECT_TRUE(found.is_favourite_effect(1));
    EXPECT_FALSE(found.is_favourite_effect(2));
    EXPECT_TRUE(found.is_favourite_preset(0));
    EXPECT_FALSE(found.is_favourite_preset(1));
}

TEST_F(EffectSearchTest, ListsAnEffectOnceInItsFirstPlace) {
    favourites = {{"curves", effect("Curves"), nullptr},
                  {"cu", effect("Curves"), nullptr},
                  {"colour", effect("Curves"), nullptr}};
    // "curves" and "cu" both start with the query and lead to the same effect, and its own name
    // matches as well. Only the first match may add a hit or raise the favourite count.
    EffectSearch const found = rank("cu");
    EXPECT_EQ(names_of(found.effect_hits), Names{"Curves"});
    EXPECT_EQ(found.favourite_effects, 1u) << "the favourite that matches an alias and a name";
}

TEST_F(EffectSearchTest, NeverListsABlacklistedEffect) {
    favourites = {{"blur tool", effect("Blur Tool"), nullptr}, {"b", effect("Noise"), nullptr}};
    // Blur Tool is a favourite and blacklisted at once, and the blacklist wins. It is missing from
    // the hits and from the favourite count, which leaves Noise, reached through the alias "b", as
    // the one favourite.
    blacklist = {{"blur tool", effect("Blur Tool"), nullptr},
                 {"unsorted blur thing", effect("Unsorted Blur Thing"), nullptr}};
    EffectSearch const found = rank("b");
    EXPECT_EQ(names_of(found.effect_hits),
              (Names{"Noise", "Blurry Lights", "Gaussian Blur", "Radial Blur"}));
    EXPECT_EQ(names_of(found.preset_hits), (Names{"Blur In", "Soft Blur Preset"}));
    EXPECT_EQ(found.favourite_effects, 1u);
}

TEST_F(EffectSearchTest, AFavouriteStandsForItsEffectNotItsOverride) {
    // The third member points to a preset here, so following it by mistake would move the hit to
    // preset_hits. No effect name holds "grain", so the alias alone can produce the hit.
    favourites = {{"grain", effect("Noise"), effect("Blur In")}};
    EffectSearch const found = rank("grain");
    EXPECT_EQ(names_of(found.effect_hits), Names{"Noise"});
    EXPECT_TRUE(found.preset_hits.empty());
}

TEST_F(EffectSearchTest, AnInstalledEffectWithoutCategoryIsAPreset) {
    // Its id is 7, not negative like those of the other two presets, so the sign of the id cannot
    // be what sorts it.
    EffectSearch const found = rank("unsorted");
    EXPECT_TRUE(found.effect_hits.empty());
    EXPECT_EQ(names_of(found.preset_hits), Names{"Unsorted Blur Thing"});
}

TEST_F(EffectSearchTest, QueriesWithoutHits) {
    struct {
        char const* why;
        std::string query;
    } const cases[] = {
        {"an empty query finds nothing", ""},
        {"no name holds it", "xyz"},
        {"only ASCII letters are folded", "\xC3\x89"},
        {"keys are compared byte for byte", "levels "},
    };
    // The accented name is stored in lower case and queried in upper case, so it would be found if
    // folding went beyond ASCII. The fixture's favourites and blacklist are empty here, so no
    // entry points into the list that was copied.
    std::vector<EffectInfo> with_accent = effects;
    with_accent.push_back(make_effect(20, "\xC3\xA9tude", "Other"));
    for (auto const& c : cases) {
        EffectSearch const found =
            EffectSearch::rank(c.query, EffectIndex(with_accent), favourites, blacklist);
        EXPECT_TRUE(found.effect_hits.empty()) << c.why;
        EXPECT_TRUE(found.preset_hits.empty()) << c.why;
        EXPECT_EQ(found.favourite_effects + found.favourite_presets, 0u) << c.why;
    }
}

TEST_F(EffectSearchTest, PassesOverEntriesThatPointOutsideTheList) {
    // Has the name of a listed effect but an address of its own. As a favourite it must not be
    // listed, and as a blacklist entry it must not hide the listed Curves, which a comparison by
    // name would do. The null entries must be passed over without being read.
    EffectInfo const stranger = make_effect(50, "Curves", "Color");
    favourites = {{"curves", &stranger, nullptr}, {"c", nullptr, nullptr}};
    blacklist = {{"curves", &stranger, nullptr}, {"x", nullptr, nullptr}};
    EffectSearch const found = rank("curves");
    // Stops the test before the first element is read from an empty list.
    ASSERT_EQ(found.effect_hits.size(), 1u);
    EXPECT_EQ(found.effect_hits[0], effect("Curves"));
    EXPECT_EQ(found.favourite_effects, 0u);
}

// The four passes one after the other, each candidate looked up in the list, the hit lists
// and the blacklist one by one: what the ranking gives, however it finds its hits.
EffectSearch plain_ranking(std::string const& query_text, std::vector<EffectInfo> const& effects,
                           std::vector<EffectEntry> const& favourites,
                           std::vector<EffectEntry> const& blacklist) {
    EffectSearch result;
    std::string const query = lower_case_ascii(query_text);
    // Every string starts with the empty string, so without this return an empty query would list
    // everything that is not blacklisted.
    if (query.empty())
        return result;
    auto const listed = [](std::vector<EffectInfo const*> const& hits, EffectInfo const* effect) {
        return std::find(hits.begin(), hits.end(), effect) != hits.end();
    };
    // Adds an effect to the list of its kind unless it is unknown, blacklisted or already there. A
    // null or foreign pointer equals no element's address, so it is turned away before is_preset
    // is read through it.
    auto const take = [&](EffectInfo const* effect) {
        bool const in_list = std::any_of(effects.begin(), effects.end(),
                                         [&](EffectInfo const& entry) { return &entry == effect; });
        bool const hidden =
            std::any_of(blacklist.begin(), blacklist.end(),
                        [&](EffectEntry const& entry) { return entry.effect == effect; });
        if (!in_list || hidden || listed(result.effect_hits, effect) ||
            listed(result.preset_hits, effect))
            return;
        (effect->is_preset ? result.preset_hits : result.effect_hits).push_back(effect);
    };
    // Each pass may offer effects that an earlier one took, since a name that starts with the
    // query also holds it. take drops the repeats, and so the order of the four loops is the
    // ranking.
    for (auto const& favourite : favourites)
        if (favourite.name.starts_with(query))
            take(favourite.effect);
    for (auto const& favourite : favourites)
        if (favourite.name.find(query) != std::string::npos)
            take(favourite.effect);
    // The counts have to be read between the favourite passes and the name passes, while the lists
    // hold nothing but favourites.
    result.favourite_effects = result.effect_hits.size();
    result.favourite_presets = result.preset_hits.size();
    // Iterates by reference because take compares addresses; the address of a loop copy would
    // never be in the list.
    for (auto const& effect : effects)
        if (effect.lower_name.starts_with(query))
            take(&effect);
    for (auto const& effect : effects)
        if (effect.lower_name.find(query) != std::string::npos)
            take(&effect);
    return result;
}

TEST(EffectSearchIndexTest, FindsWhatThePlainPassesFind) {
    // The favourites and blacklist below refer to these by position, so inserting an entry shifts
    // what they mean: effects[11] is Gleam Glass and effects[9] is Blur Tool. One literal is split
    // after \xA9 because the c that follows would otherwise be read as another hex digit.
    std::vector<EffectInfo> const effects = {
        make_effect(1, "Nice Noise", "Noise"),
        make_effect(2, "Curves", "Color"),
        make_effect(3, "", "Other"),
        make_effect(4, "Sharp & Soft", "Blur"),
        make_effect(5, "Back\\Slash", "Other"),
        make_effect(6, "3D Glasses", "Perspective"),
        make_effect(-1, "\xC3\x89tude", ""),
        make_effect(7,
                    "\xC3\xA9"
                    "cho",
                    "Time"),
        make_effect(8, "Lubr Tool", "Blur"),
        make_effect(9, "Blur Tool", "Blur"),
        make_effect(-2, "Blur Glow", ""),
        make_effect(10, "Gleam Glass", "Light"),
        make_effect(11, "Glow", "Light"),
    };
    EffectInfo const stranger = make_effect(50, "Echo", "Time");
    std::vector<EffectEntry> const favourites = {
        {"glow", &effects[11], nullptr},
        {"ec", &stranger, nullptr},
        {"sharp", &effects[3], &effects[9]},
        {"noise", &effects[0], nullptr},
        {"c", nullptr, nullptr},
        {"blur", &effects[1], nullptr},
    };
    std::vector<EffectEntry> const blacklist = {{"blur tool", &effects[9], nullptr},
                                                {"echo", &stranger, nullptr}};
    // For "glow" the alias gives Gleam Glass, the name prefix gives Glow, and the infix gives the
    // preset Blur Glow. For "ec" there is no hit: the bytes meet only where "nice noise" would run
    // into "curves", and the favourite with that alias is not in the list.
    struct {
        char const* why;
        std::string query;
    } const cases[] = {
        {"an empty query", ""},
        {"one letter, at the start of one name and inside others", "s"},
        {"an upper-case letter folds", "G"},
        {"a digit", "3"},
        {"a byte without a bit of its own, shared with a byte of another name", "&"},
        {"the byte it shares the bit with", "\\"},
        {"the lead byte of two accented letters", "\xC3"},
        {"one accented letter, not folded", "\xC3\xA9"},
        {"found only across the end of one name and the start of the next", "ec"},
        {"a name that starts with its first byte holds it later only", "gla"},
        {"two whole names one after the other", "noisecurves"},
        {"every byte of it in three names, itself in none", "rubl"},
        {"a blacklisted name, and an alias of another effect", "blur"},
        {"the last name, whole and at its end", "glow"},
        {"the end of the last name", "ow"},
        {"longer than every name", "blur glow and more"},
        {"in no name", "xyz"},
    };
    // Names are enough for the comparison because no two effects in this list share one. The
    // counts are compared too, since equal hits could still be split wrongly into favourites and
    // others.
    for (auto const& c : cases) {
        EffectSearch const found =
            EffectSearch::rank(c.query, EffectIndex(effects), favourites, blacklist);
        EffectSearch const expected = plain_ranking(c.query, effects, favourites, blacklist);
        EXPECT_EQ(names_of(found.effect_hits), names_of(expected.effect_hits)) << c.why;
        EXPECT_EQ(names_of(found.preset_hits), names_of(expected.preset_hits)) << c.why;
        EXPECT_EQ(found.favourite_effects, expected.favourite_effects) << c.why;
        EXPECT_EQ(found.favourite_presets, expected.favourite_presets) << c.why;
    }
}

} // namespace
