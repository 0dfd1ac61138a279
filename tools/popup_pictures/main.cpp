// popup_pictures OUTPUT_FOLDER
// Paints each of the plug-in's popup windows that has a picture, offscreen, into a PNG file of
// its own in OUTPUT_FOLDER (which must exist), as docs/pictures shows them.

#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "plugin/color_scheme.h"
#include "plugin/effects_message_popup.h"
#include "tools/window_snapshot/window_snapshot.h"

namespace {

// Builds one window and paints it into `path`.
using painter = void (*)(std::wstring const& path);

struct picture {
    wchar_t const* file;
    painter paint;
};

void message_popup(std::wstring const& path) {
    ColorScheme dark;
    dark.fill(0);
    EffectsMessagePopup popup(nullptr, {100, 100}, &dark, "Reset Settings",
                              "Are you sure you want to reset all settings?");
    tools::save_window_snapshot(popup, path);
}

constexpr picture pictures[] = {
    {L"message_popup.png", message_popup},
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: popup_pictures OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    std::wstring const folder = argv[1];
    int failures = 0;
    for (picture const& p : pictures) {
        try {
            p.paint(folder + L"\\" + p.file);
        } catch (std::exception const& e) {
            std::fprintf(stderr, "popup_pictures: %ls: %s\n", p.file, e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
