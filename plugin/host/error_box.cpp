/*
 * Words the box's caption and body without opening a window, so that both platform versions of
 * show_error share them.
 */
#include "plugin/host/error_box.h"

#include "lxsdk/base/text.h"
#include "plugin/host/product_info.h"

std::string error_box_caption() {
    return lxsdk::utils::format_text("%s exception", product_info::display_name);
}

std::string error_box_text(std::exception const* error) {
    if (error)
        return error->what();
    return lxsdk::utils::format_text("%s has encountered an unrecoverable error.",
                                     product_info::display_name);
}
