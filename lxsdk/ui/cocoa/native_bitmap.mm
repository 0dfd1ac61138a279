#include "lxsdk/ui/cocoa/native_bitmap.h"

#import <AppKit/AppKit.h>

#include <stdexcept>
#include <string>

namespace lxsdk::ui {

namespace {

[[noreturn]] void not_available(char const* operation) {
    throw std::logic_error(std::string(operation) + " has no Cocoa implementation");
}

// An image of the bytes, owned by the caller, or nil. GNUstep's readers raise on some
// bytes they cannot read (no bytes at all) where others answer nil.
NSImage* decode(std::uint8_t const* data, std::uint64_t size) {
    if (size == 0)
        return nil;
    NSData* const bytes = [[NSData alloc] initWithBytes:data length:static_cast<NSUInteger>(size)];
    NSImage* decoded = nil;
    // A reader that raises on the bytes leaves the image unmade. GCC's Objective-C++ catches
    // an NSException only as a foreign exception: its @catch crashes on one under GNUstep.
    try {
        decoded = [[NSImage alloc] initWithData:bytes];
    } catch (...) {
        decoded = nil;
    }
    [bytes release];
    return decoded;
}

} // namespace

native_bitmap::~native_bitmap() {
    unload();
}

bool native_bitmap::load_image(std::uint8_t const* data, std::uint64_t size, float image_scale) {
    NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
    NSImage* const decoded = decode(data, size);
    NSArray* const reps = [decoded representations];
    if ([reps count] == 0) {
        [decoded release];
        [pool drain];
        return false;
    }
    unload();
    NSImageRep* const first = [reps objectAtIndex:0];
    image = reinterpret_cast<objc_object*>(decoded);
    bitmap_rep = reinterpret_cast<objc_object*>(first);
    width = static_cast<std::int32_t>([first size].width);
    height = static_cast<std::int32_t>([first size].height);
    loaded = true;
    scale = image_scale;
    [pool drain];
    return true;
}

void native_bitmap::unload() {
    [reinterpret_cast<NSImage*>(image) release];
    image = nullptr;
    bitmap_rep = nullptr;
    loaded = false;
}

bool native_bitmap::load_file(filesystem::file_path const&) {
    not_available("load_file");
}

void native_bitmap::create(math::_vec2<int> const&) {
    not_available("create");
}

bool native_bitmap::save_file(filesystem::file_path const&, int) {
    not_available("save_file");
}

void native_bitmap::save_png(std::vector<std::uint8_t>&) {
    not_available("save_png");
}

void native_bitmap::resize(math::_vec2<int> const&) {
    not_available("resize");
}

native_bitmap::lock_data native_bitmap::lock() {
    not_available("lock");
}

void native_bitmap::unlock(lock_data const&) {
    not_available("unlock");
}

} // namespace lxsdk::ui
