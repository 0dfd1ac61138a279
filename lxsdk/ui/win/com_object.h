#pragma once

#include <windows.h>

#include <unknwn.h>

namespace lxsdk::ui {

// COM interfaces have no virtual destructor by design: the object deletes itself in Release,
// through this class's own virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// The reference counting of the toolkit's own COM objects, each of which implements one
// interface. An object starts with one reference, its creator's, and deletes itself when the
// last one is released, so it lives on the heap only: derived classes keep their destructor
// private.
template <class Interface>
class com_object : public Interface {
public:
    com_object(com_object const&) = delete;
    com_object& operator=(com_object const&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) final {
        if (!out)
            return E_POINTER;
        if (id == __uuidof(IUnknown) || id == __uuidof(Interface)) {
            AddRef();
            *out = static_cast<Interface*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() final {
        return static_cast<ULONG>(InterlockedIncrement(&references));
    }

    ULONG STDMETHODCALLTYPE Release() final {
        LONG const left = InterlockedDecrement(&references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

protected:
    com_object() = default;
    virtual ~com_object() = default;

private:
    LONG references = 1;
};
#pragma GCC diagnostic pop

} // namespace lxsdk::ui
