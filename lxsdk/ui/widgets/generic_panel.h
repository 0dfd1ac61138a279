#pragma once

#include "lxsdk/ui/widget.h"

namespace lxsdk::ui {

// The plain container: paints its whole rectangle in its background colour and leaves its
// children to the window's paint walk. Derived panels replace `draw`.
class GenericPanel : public widget {
public:
    GenericPanel();

protected:
    virtual void draw();
};

} // namespace lxsdk::ui
