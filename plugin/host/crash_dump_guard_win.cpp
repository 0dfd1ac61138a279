#include <windows.h>

#include <dbghelp.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <exception>
#include <iterator>
#include <utility>

#include "lxsdk/base/handle_traits_win.h"
#include "plugin/host/crash_dump_guard.h"
#include "plugin/host/product_info.h"

// MinGW's compiler cannot turn a structured exception into a C++ one. Instead a vectored
// handler, active only on threads inside a guard, takes the fault, saves its record and
// context, and resumes the thread in a small thunk that looks as if the faulting
// instruction had called it; the thunk calls crash_dump_translator, which writes the dump
// and throws. Because the library is built with -fnon-call-exceptions, the unwinder finds
// the faulting instruction inside a covered region and runs the destructors on the way out.

namespace {

// Processor faults. Breakpoints, guard pages, stack overflow and software exceptions
// (C++ exceptions of any compiler among them) are left to whoever expects them.
bool is_processor_fault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
    case STATUS_FLOAT_MULTIPLE_FAULTS:
    case STATUS_FLOAT_MULTIPLE_TRAPS:
        return true;
    default:
        return false;
    }
}

// Text buffers in UTF-16 units, terminating zero included.
constexpr std::size_t folder_capacity = 512;
constexpr std::size_t stem_capacity = 64;
constexpr std::size_t file_capacity = 512;
constexpr std::size_t message_capacity = 1024;
constexpr std::size_t base_capacity = MAX_PATH;

constexpr wchar_t support_address[] = L"" QUORVEL_SUPPORT_ADDRESS;

// Carries its UTF-8 message inline, so that throwing needs only the exception object.
class crash_dump_error final : public std::exception {
public:
    explicit crash_dump_error(wchar_t const* message) {
        int const length = WideCharToMultiByte(CP_UTF8, 0, message, -1, text,
                                               static_cast<int>(sizeof text), nullptr, nullptr);
        if (length <= 0)
            std::strcpy(text, "unable to write the crash message");
    }
    char const* what() const noexcept override { return text; }

private:
    char text[message_capacity * 3];
};

// Everything the fault path needs lives here, allocated before any fault, so that nothing
// between the fault and the finished dump asks the heap of a process that may have just
// broken it. Faults of several guarded threads are taken one at a time.
struct fault_storage {
    SRWLOCK pending_lock = SRWLOCK_INIT; // held from the handler until the thunk took a copy
    EXCEPTION_RECORD pending_record;
    alignas(16) CONTEXT pending_context;

    SRWLOCK dump_lock = SRWLOCK_INIT; // guards the buffers below
    wchar_t base_override[base_capacity];
    wchar_t documents[base_capacity];
    wchar_t base[base_capacity];
    wchar_t folder[folder_capacity];
    wchar_t stem[stem_capacity];
    wchar_t file[file_capacity];
    wchar_t message[message_capacity];
};
fault_storage storage;

// The per-thread guard state: a plain TLS slot, because the handler reads it on threads
// that never opened a guard and must not allocate there.
struct registration {
    DWORD slot = TLS_OUT_OF_INDEXES;
    void* handler = nullptr;
    // The image of the module that holds the guard: only its own faults are translated.
    DWORD64 image_start = 0;
    DWORD64 image_end = 0;

    // The handler points into this library, so it goes before the library does.
    ~registration() {
        if (handler)
            RemoveVectoredExceptionHandler(std::exchange(handler, nullptr));
        if (slot != TLS_OUT_OF_INDEXES)
            TlsFree(std::exchange(slot, TLS_OUT_OF_INDEXES));
    }
};
registration installed;
INIT_ONCE install_once = INIT_ONCE_STATIC_INIT;

void trim_trailing_separators(wchar_t* path) {
    std::size_t length = std::wcslen(path);
    while (length > 0 && (path[length - 1] == L'\\' || path[length - 1] == L'/'))
        path[--length] = L'\0';
}

void copy_text(wchar_t* target, std::size_t capacity, wchar_t const* source) {
    std::size_t const length = std::min(std::wcslen(source), capacity - 1);
    std::wmemcpy(target, source, length);
    target[length] = L'\0';
}

LONG CALLBACK on_exception(EXCEPTION_POINTERS* info);

// The address range of the module whose code holds the handler, found once here: the
// loader calls that find it take the loader lock, which the fault path must never wait for.
bool find_own_image() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&on_exception), &module))
        return false;
    auto const* const start = reinterpret_cast<unsigned char const*>(module);
    auto const* const dos = reinterpret_cast<IMAGE_DOS_HEADER const*>(start);
    auto const* const nt = reinterpret_cast<IMAGE_NT_HEADERS const*>(start + dos->e_lfanew);
    installed.image_start = reinterpret_cast<DWORD64>(start);
    installed.image_end = installed.image_start + nt->OptionalHeader.SizeOfImage;
    return true;
}

BOOL CALLBACK install(INIT_ONCE*, void*, void**) {
    // Asked once, while the process is healthy; the fault path only reads the answer.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT,
                                storage.documents)))
        storage.documents[0] = L'\0';
    if (!find_own_image())
        return TRUE;
    installed.slot = TlsAlloc();
    if (installed.slot != TLS_OUT_OF_INDEXES)
        installed.handler = AddVectoredExceptionHandler(1, on_exception);
    return TRUE;
}

// A vectored handler sees a fault before any frame-based handler does. Code of the host or
// of the system may fault on purpose and handle it itself (IsBadReadPtr, probing a stack,
// reading memory another process may have unmapped), and such a fault must reach that
// code's own handler. Our code has no frame-based handlers, so a fault in it would reach
// nobody but the process's last chance: that is the fault to translate.
bool is_own_code(DWORD64 address) {
    return address >= installed.image_start && address < installed.image_end;
}

// Where the fault arose. A call or jump to an address that holds no code faults at that
// address: the caller's return address, on top of the stack, tells whose call it was.
DWORD64 fault_origin(EXCEPTION_POINTERS const& info) {
    EXCEPTION_RECORD const& record = *info.ExceptionRecord;
    auto const address = reinterpret_cast<DWORD64>(record.ExceptionAddress);
    constexpr ULONG_PTR execute_access = 8;
    bool const fetching = record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION &&
                          record.NumberParameters >= 2 &&
                          (record.ExceptionInformation[0] == execute_access ||
                           record.ExceptionInformation[1] == address);
    if (!fetching)
        return address;
    return *reinterpret_cast<DWORD64 const*>(info.ContextRecord->Rsp);
}

// The slot holds twice the guard depth, plus 1 while a fault of the thread is being
// translated: a fault inside the translator itself is not translated again.
constexpr std::uintptr_t translating = 1;
constexpr std::uintptr_t one_guard = 2;

std::uintptr_t thread_state() {
    return reinterpret_cast<std::uintptr_t>(TlsGetValue(installed.slot));
}

void set_thread_state(std::uintptr_t state) {
    TlsSetValue(installed.slot, reinterpret_cast<void*>(state));
}

// Ends the translating state as the translator's exception leaves.
struct translation_scope {
    translation_scope() = default;
    translation_scope(translation_scope const&) = delete;
    translation_scope& operator=(translation_scope const&) = delete;
    ~translation_scope() { set_thread_state(thread_state() & ~translating); }
};

} // namespace

extern "C" void quorvel_fault_thunk();

// Entered through the thunk, on the faulting thread, as if called by the faulting
// instruction.
extern "C" [[noreturn]] void quorvel_raise_pending_fault() {
    EXCEPTION_RECORD record = storage.pending_record;
    alignas(16) CONTEXT context = storage.pending_context;
    ReleaseSRWLockExclusive(&storage.pending_lock);
    EXCEPTION_POINTERS pointers{&record, &context};
    translation_scope const scope;
    crash_dump_translator(record.ExceptionCode, &pointers);
}

// The frame pointer lets the unwinder step back to the faulting frame whatever the stack's
// alignment was at the fault; the call must be aligned for the translator.
asm(R"(
    .text
    .globl quorvel_fault_thunk
    .def quorvel_fault_thunk; .scl 2; .type 32; .endef
    .seh_proc quorvel_fault_thunk
quorvel_fault_thunk:
    pushq %rbp
    .seh_pushreg %rbp
    movq %rsp, %rbp
    .seh_setframe %rbp, 0
    .seh_endprologue
    andq $-16, %rsp
    subq $32, %rsp
    call quorvel_raise_pending_fault
    int3
    .seh_endproc
)");

namespace {

LONG CALLBACK on_exception(EXCEPTION_POINTERS* info) {
    if (!is_processor_fault(info->ExceptionRecord->ExceptionCode) ||
        !is_own_code(fault_origin(*info)))
        return EXCEPTION_CONTINUE_SEARCH;
    DWORD const last_error = GetLastError(); // TlsGetValue clears it
    std::uintptr_t const state = thread_state();
    if (state < one_guard || (state & translating) != 0) {
        SetLastError(last_error);
        return EXCEPTION_CONTINUE_SEARCH;
    }
    set_thread_state(state | translating);
    AcquireSRWLockExclusive(&storage.pending_lock);
    storage.pending_record = *info->ExceptionRecord;
    storage.pending_context = *info->ContextRecord;

    CONTEXT& context = *info->ContextRecord;
    DWORD64 image_base = 0;
    DWORD64 return_address = 0;
    if (RtlLookupFunctionEntry(context.Rip, &image_base, nullptr)) {
        // One past the fault, so that the unwinder, which steps back one byte from a return
        // address, lands on the faulting instruction.
        return_address = context.Rip + 1;
    } else {
        // A leaf function (or a jump to nowhere) has no unwind data and has not touched the
        // stack: the thunk takes its place, called from where the leaf was called.
        return_address = *reinterpret_cast<DWORD64 const*>(context.Rsp);
        context.Rsp += sizeof(DWORD64);
    }
    context.Rsp -= sizeof(DWORD64);
    *reinterpret_cast<DWORD64*>(context.Rsp) = return_address;
    context.Rip = reinterpret_cast<DWORD64>(&quorvel_fault_thunk);
    SetLastError(last_error);
    return EXCEPTION_CONTINUE_EXECUTION;
}

// Every missing level of the path, from the top down; true when the folder exists at the
// end. Works in place on the caller's buffer so that no memory is needed.
bool make_folder_levels(wchar_t* path) {
    for (wchar_t* cursor = path; *cursor != L'\0'; ++cursor) {
        if (*cursor != L'\\' || cursor == path || cursor[-1] == L':' || cursor[-1] == L'\\')
            continue;
        *cursor = L'\0';
        CreateDirectoryW(path, nullptr);
        *cursor = L'\\';
    }
    CreateDirectoryW(path, nullptr);
    DWORD const attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool write_dump(wchar_t const* path, EXCEPTION_POINTERS* pointers) {
    lxsdk::utils::file_handle file(CreateFileW(path, GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    MINIDUMP_EXCEPTION_INFORMATION exception{GetCurrentThreadId(), pointers, FALSE};
    bool written = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file.get(),
                                     MiniDumpWithDataSegs, pointers ? &exception : nullptr, nullptr,
                                     nullptr) != FALSE;
    // A failed close can mean the last bytes never reached the disk.
    written = CloseHandle(file.release()) && written;
    // A half-written dump is of no use to support and must not be named as if it were one.
    if (!written)
        DeleteFileW(path);
    return written;
}

// The folder the error logs go under: the test's choice, Documents, or the temporary folder.
void find_base_folder() {
    if (storage.base_override[0] != L'\0') {
        copy_text(storage.base, base_capacity, storage.base_override);
    } else if (storage.documents[0] != L'\0') {
        copy_text(storage.base, base_capacity, storage.documents);
    } else {
        DWORD const length = GetTempPathW(base_capacity, storage.base);
        if (length == 0 || length >= base_capacity)
            storage.base[0] = L'\0';
    }
    trim_trailing_separators(storage.base);
}

} // namespace

crash_dump_guard::crash_dump_guard() : outer_depth(0) {
    InitOnceExecuteOnce(&install_once, install, nullptr, nullptr);
    if (!installed.handler)
        return;
    outer_depth = thread_state();
    set_thread_state(outer_depth + one_guard);
}

crash_dump_guard::~crash_dump_guard() {
    if (installed.handler)
        set_thread_state(outer_depth);
}

void crash_dump_translator(unsigned long code, _EXCEPTION_POINTERS* pointers) {
    static_cast<void>(code); // the dump carries it
    SYSTEMTIME now{};
    GetLocalTime(&now);

    AcquireSRWLockExclusive(&storage.dump_lock);
    find_base_folder();
    std::swprintf(storage.folder, folder_capacity, L"%ls\\Lumivex\\Error Logs", storage.base);
    wchar_t name[std::size(product_info::display_name)];
    std::copy(std::begin(product_info::display_name), std::end(product_info::display_name), name);
    std::swprintf(storage.stem, stem_capacity, L"%ls_v%d.%d.%d", name, product_info::version_major,
                  product_info::version_minor, product_info::version_build);
    int const file_length = std::swprintf(
        storage.file, file_capacity, L"%ls\\%ls-%04u%02u%02u-%02u%02u%02u-%lu-%lu.dmp",
        storage.folder, storage.stem, unsigned{now.wYear}, unsigned{now.wMonth}, unsigned{now.wDay},
        unsigned{now.wHour}, unsigned{now.wMinute}, unsigned{now.wSecond}, GetCurrentProcessId(),
        GetCurrentThreadId());
    // A path that did not fit is not the path of any file we could write.
    bool const written =
        file_length > 0 && make_folder_levels(storage.folder) && write_dump(storage.file, pointers);
    if (written)
        std::swprintf(storage.message, message_capacity,
                      L"Please compress the following file and contact support (%ls):\n\n%ls",
                      support_address, storage.file);
    else
        std::swprintf(storage.message, message_capacity,
                      L"A crash dump could not be written. Please contact support (%ls).",
                      support_address);
    crash_dump_error error(storage.message);
    ReleaseSRWLockExclusive(&storage.dump_lock);
    throw error;
}

void set_crash_dump_base_folder(wchar_t const* folder) {
    AcquireSRWLockExclusive(&storage.dump_lock);
    copy_text(storage.base_override, base_capacity, folder ? folder : L"");
    ReleaseSRWLockExclusive(&storage.dump_lock);
}
