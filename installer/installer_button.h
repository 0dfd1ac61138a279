#pragma once

#include <string>

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/widget.h"

// The wizard's flat push button: a dark rectangle with a one-unit border that lightens
// under the mouse, and a centred caption. It has no click of its own: the owner binds
// mouse_up on it and tells the buttons apart by the sender, so a release of any mouse button
// over it counts.
class InstallerButton : public lxsdk::ui::widget {
public:
    InstallerButton();
    ~InstallerButton() override;

    void set_text(lxsdk::utils::string_view text);

    std::string caption;
    lxsdk::math::vec4 border_color{0.4f, 0.4f, 0.4f, 1.0f};

private:
    void draw();
    void mouse_enter();
    void mouse_leave();
};
