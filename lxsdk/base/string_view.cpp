#include "lxsdk/base/string_view.h"

namespace lxsdk::utils {

namespace {
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

string_view string_view::trim() const {
    std::uint64_t first = 0;
    std::uint64_t last = len;
    while (last > first && is_space(ptr[last - 1]))
        --last;
    while (first < last && is_space(ptr[first]))
        ++first;
    return string_view(ptr + first, last - first);
}

} // namespace lxsdk::utils
