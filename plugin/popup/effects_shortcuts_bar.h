#pragma once

#include <memory>
#include <vector>

#include "lxsdk/ui/widgets/generic_panel.h"
#include "plugin/data/effect_info.h"
#include "plugin/popup/effects_shorcut_button.h"

class QuorvelWindow;
struct ColorScheme;

// The strip under the popup's header with one button per set shortcut slot, packed from the
// left in slot order, so that button n stands for the slot of digit n. A press on a button
// reaches the popup, which applies the slot.
class EffectsShortcutsBar : public lxsdk::ui::GenericPanel {
public:
    explicit EffectsShortcutsBar(QuorvelWindow* owner);
    ~EffectsShortcutsBar() override;

    // Replaces every button: one for each slot whose effect is set, coloured by the scheme.
    void rebuild(std::vector<EffectEntry> const& slots, ColorScheme const* scheme);

    std::vector<std::unique_ptr<EffectsShorcutButton>> buttons;
    QuorvelWindow* owner;

protected:
    void draw() override;
};
