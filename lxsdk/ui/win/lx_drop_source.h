#pragma once

#include <windows.h>

#include <ole2.h>

#include "lxsdk/ui/win/com_object.h"

namespace lxsdk::ui {

// The drop source of a drag out: Escape cancels, releasing the left button drops, and the
// system draws the cursors.
class LXDropSource final : public com_object<IDropSource> {
public:
    LXDropSource() = default; // one reference, the creator's

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape_pressed, DWORD key_state) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

private:
    ~LXDropSource() override = default;
};

} // namespace lxsdk::ui
