#pragma once

#include "lxsdk/ui/widgets/generic_button.h"

// A flat caption button of the message popup: no border and no image, its text coloured by
// its state (hovered, pressed, holding the keyboard focus).
class EffectsMessagePopupButton : public lxsdk::ui::GenericButton {
public:
    EffectsMessagePopupButton();
    ~EffectsMessagePopupButton() override;

protected:
    void draw() override;
};
