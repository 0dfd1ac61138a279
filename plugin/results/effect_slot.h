#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widget.h"
#include "plugin/data/effect_info.h"
#include "plugin/results/quorvel_interface.h"

// One effect or preset in a result list: hovered or chosen with the keyboard it is drawn
// highlighted, and with the context menu on a right-button release offers the favourite,
// blacklist and shortcut operations of its owner.
class EffectSlot : public lxsdk::ui::widget {
public:
    // The popup makes its rows with the context menu, the Preferences effect picker without.
    EffectSlot(QuorvelInterface* owner, bool context_menu);
    ~EffectSlot() override;

    void set_selected(bool s);
    // Takes the row back to how it was made, out of its list, for another search to use:
    // no effect, no favourite mark, neither selected nor drawn as having its menu open, and a
    // menu still being tracked finds the row gone. The labels stay until the next user sets
    // its own, which then reuses their storage.
    void reset();
    // Rows draw only the first colour; the second is kept for their users.
    void set_colors(lxsdk::math::vec4 const& text, lxsdk::math::vec4 const& second);

    QuorvelInterface* owner;
    // Set by the caller after construction; the row neither owns nor outlives it.
    EffectInfo const* effect = nullptr;
    bool favourite = false;
    std::vector<std::string> shortcut_labels;
    bool selected = false;
    bool menu_open = false;
    bool context_menu;
    lxsdk::math::vec4 text_color;
    lxsdk::math::vec4 second_color;

private:
    void draw();
    void on_hover(lxsdk::ui::event_info const& info);
    void open_context_menu(lxsdk::ui::event_info const& info);

    // Made when the menu opens and cleared by the destructor or a reset, so the menu's modal
    // loop can tell that the row is gone; a search shows thousands of rows that never open one.
    std::shared_ptr<bool> alive;
};
