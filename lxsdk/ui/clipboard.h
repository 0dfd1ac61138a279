#pragma once

#include <string>

#include "lxsdk/base/string_view.h"

namespace lxsdk::ui {

class bitmap;

// The system clipboard: text and images put there, text read from it. User-interface
// thread only. When another program holds the clipboard, nothing is put there and no text is
// read.
class clipboard {
public:
    // Replaces the contents with the text; malformed UTF-8 throws before the clipboard is
    // touched.
    static void set_text(utils::string_view text);
    // The clipboard's text up to its first zero unit, or empty text when there is none; a
    // lone surrogate becomes U+FFFD.
    static std::string get_text();
    // Replaces the contents with every pixel of the bitmap, as a plain and as a bit-field
    // device-independent bitmap; an empty bitmap changes nothing. True when the clipboard
    // took both.
    static bool set_image(bitmap& image);
};

} // namespace lxsdk::ui
