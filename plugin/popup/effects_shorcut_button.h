#pragma once

#include <cstdint>

#include "lxsdk/ui/widgets/generic_button.h"

// One button of the shortcut bar: the slot's short label with its number under it, drawn
// from the colours the bar put on its theme. No image, no border.
class EffectsShorcutButton : public lxsdk::ui::GenericButton {
public:
    EffectsShorcutButton();
    ~EffectsShorcutButton() override;

    // 1-based position in the bar, which is also the digit that applies the same slot.
    std::int64_t number = 0;

protected:
    void draw() override;
};
