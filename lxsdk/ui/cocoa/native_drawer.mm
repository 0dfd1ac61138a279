#include "lxsdk/ui/cocoa/native_drawer.h"

#import <AppKit/AppKit.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lxsdk/base/text.h"
#include "lxsdk/ui/cocoa/autorelease_scope.h"
#include "lxsdk/ui/cocoa/native_bitmap.h"
#include "lxsdk/ui/cocoa_drawer_geometry.h"
#include "lxsdk/ui/drawer_geometry.h"

namespace lxsdk::ui {

namespace {

namespace geometry = cocoa_drawer_geometry;

// The toolkit's first font, as its themes name it.
constexpr char const* default_family = "Tahoma";
constexpr float default_size = 11;

// GNUstep's option list stops before it; AppKit gives the bit this value.
constexpr int truncates_last_visible_line = 1 << 5;
constexpr int measure_flags =
    NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingDisableScreenFontSubstitution;

// The list's type is an enumeration without the bit, so the combination is given as the
// value AppKit reads rather than cast into it.
NSStringDrawingOptions string_options(int flags) {
    NSStringDrawingOptions options;
    static_assert(sizeof options == sizeof flags);
    std::memcpy(&options, &flags, sizeof flags);
    return options;
}

// The text with its length, zero bytes included. Malformed UTF-8, which Foundation refuses,
// comes through with its bad bytes replaced.
NSString* ns_string(utils::string_view text) {
    NSString* const exact = [[NSString alloc] initWithBytes:text.data()
                                                     length:static_cast<NSUInteger>(text.size())
                                                   encoding:NSUTF8StringEncoding];
    if (exact)
        return [exact autorelease];
    utils::wide_string const wide = utils::to_wstring_lenient(text);
    std::vector<unichar> const units(wide.begin(), wide.end());
    return [NSString stringWithCharacters:units.data() length:units.size()];
}

NSColor* ns_color(math::vec4 const& c) {
    return [NSColor colorWithDeviceRed:c.r green:c.g blue:c.b alpha:c.a];
}

NSRect ns_rect(math::ivec4 const& r) {
    return NSMakeRect(r.x, r.y, r.w, r.h);
}

NSRect ns_rect(geometry::box const& b) {
    return NSMakeRect(b.x, b.y, b.w, b.h);
}

// The installed family of that name in any case: the themes name theirs as the Windows
// drawer takes them ("tahoma"), where the font manager matches names exactly. Families are
// looked up once per name; nil when none is installed.
NSString* installed_family(utils::string_view family) {
    static std::unordered_map<std::string, std::string> known;
    std::string const key = family.to_string();
    auto found = known.find(key);
    if (found == known.end()) {
        NSString* const wanted = ns_string(family);
        std::string match;
        NSArray* const families = [[NSFontManager sharedFontManager] availableFontFamilies];
        for (NSUInteger i = 0; i < [families count]; ++i) {
            NSString* const installed = [families objectAtIndex:i];
            if ([installed caseInsensitiveCompare:wanted] == NSOrderedSame) {
                match = [installed UTF8String];
                break;
            }
        }
        found = known.emplace(key, std::move(match)).first;
    }
    if (found->second.empty())
        return nil;
    return [NSString stringWithUTF8String:found->second.c_str()];
}

// The face of the family nearest to the weight asked for. The font manager answers only a
// face of exactly that weight (GNUstep's bold faces weigh 9, not 8, and few families have a
// light one), so a bold face is then asked for by its trait, and any other weight falls back
// to the family's regular face.
NSFont* find_font(utils::string_view family, float size, font_weight weight, font_style style) {
    NSFontTraitMask const traits = style == font_style::italic ? NSItalicFontMask : 0;
    NSString* const name = installed_family(family);
    NSFontManager* const manager = [NSFontManager sharedFontManager];
    int const wanted = geometry::font_weight_value(weight);
    NSFont* found =
        name ? [manager fontWithFamily:name traits:traits weight:wanted size:size] : nil;
    if (!found && name && weight == font_weight::bold)
        found = [manager fontWithFamily:name traits:traits | NSBoldFontMask weight:9 size:size];
    if (!found && name && wanted != 5)
        found = [manager fontWithFamily:name traits:traits weight:5 size:size];
    return found ? found : [NSFont systemFontOfSize:size];
}

NSMutableParagraphStyle* paragraph(text_align align) {
    NSMutableParagraphStyle* const style =
        [[[NSParagraphStyle defaultParagraphStyle] mutableCopy] autorelease];
    [style setLineBreakMode:NSLineBreakByWordWrapping];
    switch (align) {
    case text_align::right:
        [style setAlignment:NSRightTextAlignment];
        break;
    case text_align::center:
        [style setAlignment:NSCenterTextAlignment];
        break;
    case text_align::left:
        [style setAlignment:NSLeftTextAlignment];
        break;
    }
    return style;
}

NSImageRep* drawable_rep(native_bitmap const& image) {
    if (!image.loaded)
        throw std::logic_error("isLoaded");
    if (!image.bitmap_rep)
        throw std::logic_error("imageRep");
    return reinterpret_cast<NSImageRep*>(image.bitmap_rep);
}

[[noreturn]] void not_drawn(char const* operation) {
    throw std::logic_error(std::string(operation) + " is not drawn by the Cocoa drawer");
}

} // namespace

native_drawer::native_drawer(native_window const&) {
    autorelease_scope const scope;
    font = reinterpret_cast<objc_object*>(
        [find_font(default_family, default_size, font_weight::normal, font_style::normal) retain]);
}

native_drawer::~native_drawer() {
    [reinterpret_cast<NSFont*>(font) release];
}

void native_drawer::set_text_font(utils::string_view family, float size, font_weight weight,
                                  font_style style) {
    autorelease_scope const scope;
    NSFont* const next = find_font(family, size, weight, style);
    if (!next)
        return;
    [next retain];
    [reinterpret_cast<NSFont*>(font) release];
    font = reinterpret_cast<objc_object*>(next);
}

void native_drawer::start_draw(math::ivec4 const& rect, math::ivec4 const&) {
    draw_stack.push_back(rect);
    [NSGraphicsContext saveGraphicsState];
    NSAffineTransform* const shift = [NSAffineTransform transform];
    [shift translateXBy:rect.x yBy:rect.y];
    [shift concat];
    NSRectClip(NSMakeRect(0, 0, rect.w, rect.h));
}

void native_drawer::end_draw() {
    if (draw_stack.empty())
        return;
    [NSGraphicsContext restoreGraphicsState];
    draw_stack.pop_back();
}

void native_drawer::draw_rect(math::ivec4 const& rect) {
    [ns_color(fill_color) setFill];
    NSRectFillUsingOperation(ns_rect(rect), NSCompositeSourceAtop);
}

void native_drawer::draw_rect_border(math::ivec4 const& rect) {
    [NSGraphicsContext saveGraphicsState];
    [ns_color(pen_color) setFill];
    NSFrameRectWithWidthUsingOperation(ns_rect(rect), pen_width, NSCompositeSourceAtop);
    [NSGraphicsContext restoreGraphicsState];
}

void native_drawer::draw_line(math::_vec2<int> const& from, math::_vec2<int> const& to) {
    NSBezierPath* const path = [NSBezierPath bezierPath];
    [path setLineWidth:pen_width];
    CGFloat const dash[2] = {1, pen_style == ui::pen_style::dotted ? 1.0 : 0.0};
    [path setLineDash:dash count:2 phase:0];
    [path moveToPoint:NSMakePoint(from.x, from.y)];
    [path lineToPoint:NSMakePoint(to.x, to.y)];
    [ns_color(pen_color) set];
    [path stroke];
}

void native_drawer::draw_image(math::_vec2<int> const& position, native_bitmap& image,
                               math::ivec4 const& source) {
    NSImageRep* const rep = drawable_rep(image);
    [rep drawInRect:NSMakeRect(position.x, position.y, source.w, source.h)
              fromRect:ns_rect(geometry::image_source(source, image.scale, image.height))
             operation:NSCompositeSourceOver
              fraction:1
        respectFlipped:YES
                 hints:nil];
}

void native_drawer::draw_image(math::ivec4 const& rect, native_bitmap& image, bool stretch) {
    NSImageRep* const rep = drawable_rep(image);
    math::ivec4 const place =
        drawer_geometry::image_destination(rect, {image.width, image.height}, stretch);
    if (place.w <= 0 || place.h <= 0)
        return;
    [rep drawInRect:ns_rect(place)
              fromRect:NSMakeRect(0, 0, image.width, image.height)
             operation:NSCompositeSourceOver
              fraction:1
        respectFlipped:YES
                 hints:nil];
}

void native_drawer::draw_text(math::ivec4 const& rect, utils::string_view text) {
    autorelease_scope const scope;
    NSString* const string = ns_string(text);
    NSDictionary* const attributes = [NSDictionary
        dictionaryWithObjectsAndKeys:paragraph(text_align), NSParagraphStyleAttributeName,
                                     ns_color(text_color), NSForegroundColorAttributeName,
                                     reinterpret_cast<NSFont*>(font), NSFontAttributeName, nil];
    // The whole text as it wraps in the box's width. A text of several lines is centred or
    // put at the bottom as a block, as the Windows drawer places it, not by its first line.
    // AppKit leaves out a line that the box holds only in part, where the Windows drawer draws
    // it cut by the widget's edge, and the layouts count on that (a two-line heading of bold
    // text in a box a little lower than two of its lines): the box reaches down as far as the
    // text does and the widget's clip cuts it.
    double const wrapped = [string boundingRectWithSize:NSMakeSize(rect.w, FLT_MAX)
                                                options:string_options(measure_flags)
                                             attributes:attributes]
                               .size.height;
    geometry::box area =
        geometry::text_box(rect, text_valign, text_valign == ui::text_valign::top ? 0 : wrapped);
    area.h = std::max(area.h, wrapped);
    [string drawWithRect:ns_rect(area)
                 options:string_options(measure_flags | truncates_last_visible_line)
              attributes:attributes];
}

math::_vec2<int> native_drawer::calc_text_size(utils::string_view text,
                                               math::_vec2<int> const& max) {
    autorelease_scope const scope;
    NSDictionary* const attributes = [NSDictionary
        dictionaryWithObjectsAndKeys:paragraph(text_align), NSParagraphStyleAttributeName,
                                     reinterpret_cast<NSFont*>(font), NSFontAttributeName, nil];
    NSSize const bound =
        NSMakeSize(drawer_geometry::layout_bound(max.x), drawer_geometry::layout_bound(max.y));
    NSRect const extent = [ns_string(text) boundingRectWithSize:bound
                                                        options:string_options(measure_flags)
                                                     attributes:attributes];
    return geometry::text_size(extent.size.width, extent.size.height);
}

void native_drawer::fill_circle(math::_vec2<float> const&, float) {
    not_drawn("fill_circle");
}

void native_drawer::draw_gradient_rect(math::ivec4 const&, math::vec4 const&, math::vec4 const&) {
    not_drawn("draw_gradient_rect");
}

void native_drawer::draw_shadow(math::ivec4 const&, math::_vec2<int> const&, unsigned) {
    not_drawn("draw_shadow");
}

void native_drawer::draw_image(math::_vec2<int> const&, native_bitmap&) {
    not_drawn("draw_image of a whole bitmap at a point");
}

void native_drawer::draw_text_clipped(math::ivec4 const&, math::ivec4 const&, utils::string_view) {
    not_drawn("draw_text_clipped");
}

std::vector<float> native_drawer::calc_char_positions(utils::string_view) {
    not_drawn("calc_char_positions");
}

} // namespace lxsdk::ui
