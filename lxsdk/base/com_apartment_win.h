#pragma once

#include <windows.h>

#include "lxsdk/base/non_copyable.h"

namespace lxsdk::utils {

// Puts the calling thread into a COM apartment for the owner's lifetime. A thread already in
// an apartment of the other kind stays there (the call answers RPC_E_CHANGED_MODE) and then
// nothing is undone; a successful call, a repeated one too, is undone once by the owner.
class com_apartment : non_copyable_non_moveable {
public:
    enum class model {
        ole,           // single-threaded, with OLE: drag and drop, the shell's dialogs
        multithreaded, // the process's multithreaded apartment, for threads that only use COM
    };

    explicit com_apartment(model apartment);
    ~com_apartment();

    // The initialisation's answer.
    HRESULT result() const { return answer; }
    // The thread is in the apartment asked for, and the owner undoes that.
    bool initialised() const { return SUCCEEDED(answer); }

private:
    model kind;
    HRESULT answer;
};

} // namespace lxsdk::utils
