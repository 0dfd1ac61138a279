#pragma once

#include <windows.h>

#include <ole2.h>
#include <wrl/client.h>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/ui/win/com_object.h"

namespace lxsdk::ui {

class native_window;

// Every toolkit window is a drop target for lists of files: a widget under the cursor that is
// usable and handles files_dropped (29) gets the dropped files, folders left out. Only a copy
// is ever answered, so no source deletes the user's files after a drop.
class native_drop_target final : public com_object<IDropTarget> {
public:
    explicit native_drop_target(native_window& served);

    // Registers the platform window as the target of drops; false when OLE refuses.
    bool register_window(HWND hwnd);
    // Revokes the registration and forgets the window: the target may outlive it while OLE
    // still holds a reference.
    void detach();

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD key_state, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD key_state, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD key_state, POINTL point,
                                   DWORD* effect) override;

private:
    ~native_drop_target() override = default;

    // The effect of a drop at the cursor: a copy when the source offers one and a widget
    // there takes files, else none.
    DWORD accepted_effect(DWORD offered) const;

    native_window* window;
    HWND registered = nullptr;
};

// What a native window keeps of its drop target, from construction until the window is
// destroyed: one reference, and OLE's external lock that keeps OLE's hold on the target steady
// while the window lives.
struct drop_target_reference : non_copyable_non_moveable {
    explicit drop_target_reference(native_window& served);
    ~drop_target_reference();

    Microsoft::WRL::ComPtr<native_drop_target> target;
};

} // namespace lxsdk::ui
