#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/results/effect_slot_menu_item.h"

namespace {

using item = EffectSlotMenuItem;

std::vector<std::string> labels_of(int n) {
    std::vector<std::string> labels;
    for (int i = 0; i < n; ++i)
        labels.push_back(std::string(1, static_cast<char>('A' + i)) + "b&");
    return labels;
}

// The menu as one line per item: id, parent when not the root, text, and marks for a
// disabled item and a separator.
std::vector<std::string> lines(std::vector<item> const& menu) {
    std::vector<std::string> out;
    for (item const& i : menu) {
        std::string line = std::to_string(i.id);
        if (i.parent != item::root)
            line += " in " + std::to_string(i.parent);
        if (i.separator)
            line += " ----";
        else
            line += " " + i.text;
        if (!i.enabled)
            line += " (disabled)";
        out.push_back(line);
    }
    return out;
}

TEST(EffectSlotMenu, ItemsFollowTheFavouriteAndTheSetSlots) {
    struct menu_case {
        int labels;
        bool favourite;
        std::vector<std::string> expected;
    };
    std::vector<std::string> const nine_slots{
        "61 in 6 1. Ab&&", "62 in 6 2. Bb&&", "63 in 6 3. Cb&&",
        "64 in 6 4. Db&&", "65 in 6 5. Eb&&", "66 in 6 6. Fb&&",
        "67 in 6 7. Gb&&", "68 in 6 8. Hb&&", "69 in 6 9. Ib&&"};
    std::vector<std::string> nine_menu{"1 Blur && Sharpen (disabled)", "2 ----",
                                       "3 Add to Favorites", "6 Replace Shortcut"};
    nine_menu.insert(nine_menu.end(), nine_slots.begin(), nine_slots.end());
    nine_menu.push_back("4 Blacklist");
    std::vector<std::string> nine_favourite = nine_menu;
    nine_favourite.erase(nine_favourite.begin() + 2);

    menu_case const cases[] = {
        {0,
         false,
         {"1 Blur && Sharpen (disabled)", "2 ----", "3 Add to Favorites", "5 Create Shortcut",
          "4 Blacklist"}},
        {0, true, {"1 Blur && Sharpen (disabled)", "2 ----", "5 Create Shortcut", "4 Blacklist"}},
        {3,
         false,
         {"1 Blur && Sharpen (disabled)", "2 ----", "3 Add to Favorites", "5 Create Shortcut",
          "6 Replace Shortcut", "61 in 6 1. Ab&&", "62 in 6 2. Bb&&", "63 in 6 3. Cb&&",
          "4 Blacklist"}},
        {3,
         true,
         {"1 Blur && Sharpen (disabled)", "2 ----", "5 Create Shortcut", "6 Replace Shortcut",
          "61 in 6 1. Ab&&", "62 in 6 2. Bb&&", "63 in 6 3. Cb&&", "4 Blacklist"}},
        {9, false, nine_menu}, // no slot left to create
        {9, true, nine_favourite},
    };
    for (menu_case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.labels << " labels, favourite " << c.favourite);
        EXPECT_EQ(lines(effect_slot_menu("Blur & Sharpen", c.favourite, labels_of(c.labels))),
                  c.expected);
    }
}

TEST(EffectSlotMenu, CaptionsDoubleEveryAmpersand) {
    EXPECT_EQ(menu_caption(""), "");
    EXPECT_EQ(menu_caption("&"), "&&");
    EXPECT_EQ(menu_caption("R&D && Co&"), "R&&D &&&& Co&&");
    EXPECT_EQ(menu_caption("Gr\xc3\xbc\xc3\x9f"
                           "e"),
              "Gr\xc3\xbc\xc3\x9f"
              "e");
}

} // namespace
