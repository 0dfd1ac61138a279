#include "lxsdk/base/com_apartment_win.h"

#include <objbase.h>
#include <ole2.h>

namespace lxsdk::utils {

namespace {

HRESULT initialise(com_apartment::model apartment) {
    return apartment == com_apartment::model::ole ? OleInitialize(nullptr)
                                                  : CoInitializeEx(nullptr, COINIT_MULTITHREADED);
}

} // namespace

com_apartment::com_apartment(model apartment) : kind(apartment), answer(initialise(apartment)) {}

com_apartment::~com_apartment() {
    // Only a call that took the thread in is undone: one that answered RPC_E_CHANGED_MODE (or
    // failed otherwise) left the thread's own initialisation as it was.
    if (!initialised())
        return;
    if (kind == model::ole)
        OleUninitialize();
    else
        CoUninitialize();
}

} // namespace lxsdk::utils
