#pragma once

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/widgets/scroll_bar.h"

struct ColorScheme;

// The scroll bar of every list of the plug-in: no arrow buttons, a flat thumb with three
// grip lines, coloured by a colour scheme. Until it gets one it draws in zero colours.
class EffectsScrollBar : public lxsdk::ui::ScrollBar {
public:
    explicit EffectsScrollBar(lxsdk::ui::scroll_type type = lxsdk::ui::scroll_type::vertical);
    ~EffectsScrollBar() override;

    void set_color_scheme(ColorScheme const& s);

    lxsdk::math::vec4 bar_color;
    lxsdk::math::vec4 grip_color;

protected:
    void draw_bar(lxsdk::math::ivec4 const& rect) override;
    void draw_background(lxsdk::math::ivec4 const& rect) override;
};
