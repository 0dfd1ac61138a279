#include "lxsdk/ui/win/lx_drop_source.h"

namespace lxsdk::ui {

HRESULT LXDropSource::QueryInterface(REFIID id, void** out) {
    if (!out)
        return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDropSource) {
        AddRef();
        *out = static_cast<IDropSource*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG LXDropSource::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references));
}

ULONG LXDropSource::Release() {
    LONG const left = InterlockedDecrement(&references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT LXDropSource::QueryContinueDrag(BOOL escape_pressed, DWORD key_state) {
    if (escape_pressed)
        return DRAGDROP_S_CANCEL;
    if (!(key_state & MK_LBUTTON))
        return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT LXDropSource::GiveFeedback(DWORD) {
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

} // namespace lxsdk::ui
