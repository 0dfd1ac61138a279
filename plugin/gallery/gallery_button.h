#pragma once

#include <string>

#include "lxsdk/ui/widgets/generic_button.h"

// The gallery's Export, Delete and Copy button: its icon, its caption and a half-transparent
// count badge drawn as one group centred in the button.
class GalleryButton : public lxsdk::ui::GenericButton {
public:
    explicit GalleryButton(bool toggle_button);
    ~GalleryButton() override;

    std::string badge; // UTF-8, drawn after the caption at half alpha; set by the window

protected:
    void draw() override;
};
