/*
 * Commits whole pages for the requested bytes plus one more, bars all access to that last page,
 * and places the data flush against it.
 */
#include "tools/standin_host/guarded_bytes.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace standin {

guarded_bytes::guarded_bytes(std::size_t size, std::uint8_t fill) : count(size) {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    std::size_t const page = system.dwPageSize;
    // With 4096-byte pages, 5000 bytes round up to 8192 and the data starts 3192 bytes in; 0 bytes
    // leave only the guard page.
    std::size_t const readable = (size + page - 1) / page * page;
    pages = VirtualAlloc(nullptr, readable + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr)
        throw std::bad_alloc();
    auto* const guard = static_cast<std::uint8_t*>(pages) + readable;
    DWORD previous = 0;
    if (!VirtualProtect(guard, page, PAGE_NOACCESS, &previous)) {
        VirtualFree(pages, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
    first = guard - size;
    std::memset(first, fill, size);
}

guarded_bytes::~guarded_bytes() {
    VirtualFree(pages, 0, MEM_RELEASE);
}

} // namespace standin
