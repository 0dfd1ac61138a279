#pragma once

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/window.h"

class PreferencesEffectSlot;

// The translucent copy of a Preferences row that follows the cursor while the row is
// dragged. Hidden, it shows no row.
class PreferencesEffectDrag : public lxsdk::ui::window {
public:
    // `owner_window` may be null: the lists make theirs before they belong to a window.
    explicit PreferencesEffectDrag(lxsdk::ui::window* owner_window);
    ~PreferencesEffectDrag() override;

    // Moves the window over the row, which is where the drag starts; `grab` is the press
    // point on the screen.
    void begin(PreferencesEffectSlot* dragged, lxsdk::math::_vec2<int> grab);

    PreferencesEffectSlot* row = nullptr;
    lxsdk::math::ivec4 start_rect{};
    lxsdk::math::_vec2<int> grab_point{};

private:
    void draw();
    void on_hide();
};
