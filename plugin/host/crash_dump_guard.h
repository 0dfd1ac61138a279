#pragma once

#include <cstdint>

#include "lxsdk/base/non_copyable.h"

// While one lives on a thread, a processor fault on that thread (an access violation, an
// illegal instruction, a division by zero and the like) in the code of the module that
// holds the guard writes a minidump of the process into the error-log folder and then
// arrives as a std::exception, thrown from the faulting instruction, whose message asks the
// user to send the dump to support. A fault in any other module (the host, the system) is
// left to that code's own handlers, which may expect it. Guards nest; the outermost one
// ends the translation for the thread.
//
// The host entry points open one around everything they run. Code the exception must
// travel through has to be built so that any instruction may throw (the plug-in library
// is). Natively a guard does nothing.
class crash_dump_guard : lxsdk::non_copyable_non_moveable {
public:
    crash_dump_guard();
    ~crash_dump_guard();

private:
    [[maybe_unused]] std::uintptr_t outer_depth; // the thread's state when the guard opened
};

#ifdef _WIN32

struct _EXCEPTION_POINTERS;

// Writes the dump of the fault described by the pointers (none: a dump without exception
// information) and throws the message. Guards run it on the faulting thread, in place of
// the faulting instruction.
[[noreturn]] void crash_dump_translator(unsigned long code, _EXCEPTION_POINTERS* pointers);

// The folder under which "Lumivex\Error Logs" is made; empty (the start value) means the
// user's Documents folder, or the temporary folder when the shell cannot give that. Tests
// point it elsewhere. At most 259 UTF-16 units are kept.
void set_crash_dump_base_folder(wchar_t const* folder);

#endif
