#include "lxsdk/ui/win/lx_drop_source.h"

namespace lxsdk::ui {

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
