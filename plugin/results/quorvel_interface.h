#pragma once

#include "plugin/data/effect_info.h"

class EffectSlot;

// What a result row asks of the window that shows it: the popup fills the lists, the
// Preferences effect picker leaves them as they are. The selection is the interface's own.
class QuorvelInterface {
public:
    virtual void add_entry(EffectInfo const& effect, bool to_blacklist) = 0;
    virtual void create_shortcut(EffectInfo const& effect) = 0;
    virtual void replace_shortcut(EffectInfo const& effect, unsigned index) = 0;

    // Clears the flag of the row selected so far unless it is slot; the caller has set
    // slot's own flag. Defined beside EffectSlot, whose flag it clears.
    virtual void set_selected_slot(EffectSlot* slot);

    // The row that Enter applies.
    EffectSlot* selected_slot = nullptr;

protected:
    // Never deleted through this base, so the table holds only the four operations.
    ~QuorvelInterface() = default;
    QuorvelInterface() = default;
    QuorvelInterface(QuorvelInterface const&) = default;
    QuorvelInterface& operator=(QuorvelInterface const&) = default;
};
