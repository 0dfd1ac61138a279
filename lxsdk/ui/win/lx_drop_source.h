#pragma once

#include <windows.h>

#include <ole2.h>

namespace lxsdk::ui {

// COM interfaces have no virtual destructor by design: the object deletes itself in Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// The drop source of a drag out: Escape cancels, releasing the left button drops, and the
// system draws the cursors.
class LXDropSource final : public IDropSource {
public:
    LXDropSource() = default; // one reference, the creator's

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape_pressed, DWORD key_state) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

private:
    ~LXDropSource() = default;

    LONG references = 1;
};
#pragma GCC diagnostic pop

} // namespace lxsdk::ui
