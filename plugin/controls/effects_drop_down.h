#pragma once

#include "lxsdk/math/vec2.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/widgets/drop_down_box.h"

struct ColorScheme;

// The drop-down of the plug-in's windows: a flat box coloured by a colour scheme, its
// text and the scheme's arrow bitmap, without the toolkit box's borders and gradients.
// Until it gets a scheme it draws in zero colours and shows no arrow.
class EffectsDropDown : public lxsdk::ui::DropDownBox {
public:
    EffectsDropDown();
    ~EffectsDropDown() override;

    // The scheme's arrow is borrowed: the scheme must outlive the box.
    void set_color_scheme(ColorScheme const& s);

    lxsdk::ui::bitmap const* arrow_image = nullptr;
    lxsdk::math::vec4 hover_back_color;
    lxsdk::math::vec4 text_color;
    lxsdk::math::vec4 hover_text_color;
    lxsdk::math::_vec2<int> arrow_size;

protected:
    void draw() override;
};
