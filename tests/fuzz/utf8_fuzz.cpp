// Any bytes: the UTF-8 decoder either refuses them or yields text that encodes back to the
// very same bytes (a strict codec has one spelling per character).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "lxsdk/base/text.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const bytes(reinterpret_cast<char const*>(data), size);
    lxsdk::utils::wide_string wide;
    try {
        wide = lxsdk::utils::to_wstring(bytes);
    } catch (std::range_error const&) {
        return 0;
    }
    if (lxsdk::utils::to_utf8(wide) != bytes)
        std::abort();
    return 0;
}
