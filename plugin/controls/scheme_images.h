/*
 * Gives other sources access to image bytes that are defined elsewhere, as pairs of a byte array
 * and its length. Nineteen images come in a dark and a light variant, and one, news_png, comes
 * alone. The declarations hold no data, so including this header in many sources does not
 * duplicate the images. An image declared here but not defined fails only when linking, and only
 * if something uses it.
 */
#pragma once

// The colour schemes' images, embedded at build time from plugin/controls/images (one array and its
// size per file, named after the file).

#include <cstddef>

namespace scheme_images {
// The array has no bound here, so its type is incomplete and sizeof does not compile on it; the
// length has to come from the matching _size constant.
extern unsigned char const checkbox_dark_png[];
// A const at namespace scope is local to its source file by default, and extern is what makes it
// shared. The defining source must include this header or write extern itself, or the linker will
// not find the symbol. The value is unknown to the compiler here, so it cannot serve as an array
// bound.
extern std::size_t const checkbox_dark_png_size;
extern unsigned char const checkbox_light_png[];
extern std::size_t const checkbox_light_png_size;
extern unsigned char const screenshot_dark_png[];
extern std::size_t const screenshot_dark_png_size;
extern unsigned char const screenshot_light_png[];
extern std::size_t const screenshot_light_png_size;
extern unsigned char const export_dark_png[];
extern std::size_t const export_dark_png_size;
extern unsigned char const export_light_png[];
extern std::size_t const export_light_png_size;
extern unsigned char const gallery_dark_png[];
extern std::size_t const gallery_dark_png_size;
extern unsigned char const gallery_light_png[];
extern std::size_t const gallery_light_png_size;
extern unsigned char const settings_dark_png[];
extern std::size_t const settings_dark_png_size;
extern unsigned char const settings_light_png[];
extern std::size_t const settings_light_png_size;
extern unsigned char const logo_dark_png[];
extern std::size_t const logo_dark_png_size;
extern unsigned char const logo_light_png[];
extern std::size_t const logo_light_png_size;
extern unsigned char const swap_dark_png[];
extern std::size_t const swap_dark_png_size;
extern unsigned char const swap_light_png[];
extern std::size_t const swap_light_png_size;
extern unsigned char const copy_dark_png[];
extern std::size_t const copy_dark_png_size;
extern unsigned char const copy_light_png[];
extern std::size_t const copy_light_png_size;
extern unsigned char const delete_dark_png[];
extern std::size_t const delete_dark_png_size;
extern unsigned char const delete_light_png[];
extern std::size_t const delete_light_png_size;
// Separate from both gallery and export above. All arrays share one element type, so mixing them
// up, or pairing one with another's size, still compiles.
extern unsigned char const gallery_export_dark_png[];
extern std::size_t const gallery_export_dark_png_size;
extern unsigned char const gallery_export_light_png[];
extern std::size_t const gallery_export_light_png_size;
extern unsigned char const maximize_dark_png[];
extern std::size_t const maximize_dark_png_size;
extern unsigned char const maximize_light_png[];
extern std::size_t const maximize_light_png_size;
extern unsigned char const restore_dark_png[];
extern std::size_t const restore_dark_png_size;
extern unsigned char const restore_light_png[];
extern std::size_t const restore_light_png_size;
extern unsigned char const actual_size_dark_png[];
extern std::size_t const actual_size_dark_png_size;
extern unsigned char const actual_size_light_png[];
extern std::size_t const actual_size_light_png_size;
extern unsigned char const fit_dark_png[];
extern std::size_t const fit_dark_png_size;
extern unsigned char const fit_light_png[];
extern std::size_t const fit_light_png_size;
extern unsigned char const remove_dark_png[];
extern std::size_t const remove_dark_png_size;
extern unsigned char const remove_light_png[];
extern std::size_t const remove_light_png_size;
extern unsigned char const clear_dark_png[];
extern std::size_t const clear_dark_png_size;
extern unsigned char const clear_light_png[];
extern std::size_t const clear_light_png_size;
extern unsigned char const search_icon_dark_png[];
extern std::size_t const search_icon_dark_png_size;
extern unsigned char const search_icon_light_png[];
extern std::size_t const search_icon_light_png_size;
extern unsigned char const picker_search_icon_dark_png[];
extern std::size_t const picker_search_icon_dark_png_size;
extern unsigned char const picker_search_icon_light_png[];
extern std::size_t const picker_search_icon_light_png_size;
extern unsigned char const dropdown_arrow_dark_png[];
extern std::size_t const dropdown_arrow_dark_png_size;
extern unsigned char const dropdown_arrow_light_png[];
extern std::size_t const dropdown_arrow_light_png_size;
// The one image without variants: code that picks by dark or light has to treat it apart from the
// rest.
extern unsigned char const news_png[];
extern std::size_t const news_png_size;
} // namespace scheme_images
