#pragma once

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/widget.h"

// A section title of a result list ("Effects", "Presets", "No Matches") with a coloured dot.
class HeaderSlot : public lxsdk::ui::widget {
public:
    // The title is not copied: callers pass literals.
    HeaderSlot(lxsdk::utils::string_view title, lxsdk::math::vec4 const& bullet_color);
    ~HeaderSlot() override;

    void set_text_color(lxsdk::math::vec4 const& colour);

    lxsdk::utils::string_view title;
    lxsdk::math::vec4 bullet_color;
    lxsdk::math::vec4 text_color;

private:
    void draw();
};
