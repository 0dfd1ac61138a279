#pragma once

#include <cstdint>

#include "lxsdk/base/text.h"
#include "lxsdk/math/ivec4.h"

namespace lxsdk::ui {

class native_window;

// No input method runs for the toolkit's windows here: typed text arrives only through the
// view's insertText:, so no composition ever starts and this state stays empty.
class native_ime {
public:
    explicit native_ime(native_window&) {}

    void attach(math::ivec4 const&) {}
    void detach() {}
    void complete() {}

    utils::wide_string composition;
    std::uint32_t flags = 0;
    std::int32_t cursor = 0;
    std::uint16_t language = 0;
};

} // namespace lxsdk::ui
