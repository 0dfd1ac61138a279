#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/data/effect_search.h"
#include "tests/plugin/data/sample_effects.h"

using plugin_testing::make_effect;
using plugin_testing::named;

namespace {

using Names = std::vector<std::string>;

Names names_of(std::vector<EffectInfo const*> const& hits) {
    Names names;
    for (auto const* hit : hits)
        names.push_back(hit->name);
    return names;
}

// Effects in list order chosen so that each pass has something to find.
class EffectSearchTest : public ::testing::Test {
protected:
    std::vector<EffectInfo> const effects = {
        make_effect(1, "Gaussian Blur", "Blur"),   make_effect(2, "Blur Tool", "Blur"),
        make_effect(3, "Noise", "Noise"),          make_effect(4, "Radial Blur", "Blur"),
        make_effect(5, "Blurry Lights", "Light"),  make_effect(6, "Curves", "Color"),
        make_effect(-1, "Soft Blur Preset", ""),   make_effect(-2, "Blur In", ""),
        make_effect(7, "Unsorted Blur Thing", ""), make_effect(8, "Levels", "Color"),
    };
    EffectInfo const* effect(std::string const& name) const { return &named(effects, name); }

    std::vector<EffectEntry> favourites;
    std::vector<EffectEntry> blacklist;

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
    EffectSearch const found = rank("BLUR");
    EXPECT_EQ(names_of(found.effect_hits),
              (Names{"Blurry Lights", "Noise", "Blur Tool", "Gaussian Blur", "Radial Blur"}));
    EXPECT_EQ(names_of(found.preset_hits),
              (Names{"Blur In", "Soft Blur Preset", "Unsorted Blur Thing"}));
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
    EffectSearch const found = rank("cu");
    EXPECT_EQ(names_of(found.effect_hits), Names{"Curves"});
    EXPECT_EQ(found.favourite_effects, 1u) << "the favourite that matches an alias and a name";
}

TEST_F(EffectSearchTest, NeverListsABlacklistedEffect) {
    favourites = {{"blur tool", effect("Blur Tool"), nullptr}, {"b", effect("Noise"), nullptr}};
    blacklist = {{"blur tool", effect("Blur Tool"), nullptr},
                 {"unsorted blur thing", effect("Unsorted Blur Thing"), nullptr}};
    EffectSearch const found = rank("b");
    EXPECT_EQ(names_of(found.effect_hits),
              (Names{"Noise", "Blurry Lights", "Gaussian Blur", "Radial Blur"}));
    EXPECT_EQ(names_of(found.preset_hits), (Names{"Blur In", "Soft Blur Preset"}));
    EXPECT_EQ(found.favourite_effects, 1u);
}

TEST_F(EffectSearchTest, AFavouriteStandsForItsEffectNotItsOverride) {
    favourites = {{"grain", effect("Noise"), effect("Blur In")}};
    EffectSearch const found = rank("grain");
    EXPECT_EQ(names_of(found.effect_hits), Names{"Noise"});
    EXPECT_TRUE(found.preset_hits.empty());
}

TEST_F(EffectSearchTest, AnInstalledEffectWithoutCategoryIsAPreset) {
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
    EffectInfo const stranger = make_effect(50, "Curves", "Color");
    favourites = {{"curves", &stranger, nullptr}, {"c", nullptr, nullptr}};
    blacklist = {{"curves", &stranger, nullptr}, {"x", nullptr, nullptr}};
    EffectSearch const found = rank("curves");
    ASSERT_EQ(found.effect_hits.size(), 1u);
    EXPECT_EQ(found.effect_hits[0], effect("Curves"));
    EXPECT_EQ(found.favourite_effects, 0u);
}

} // namespace
