#pragma once

// Objective-C: only the backend's .mm files include this.

#import <Foundation/Foundation.h>

namespace lxsdk::ui {

// Every AppKit object autoreleased inside the scope goes with it, also where no pool drains
// soon (layout outside a paint, a dialog run from a handler).
class autorelease_scope {
public:
    autorelease_scope() : pool([[NSAutoreleasePool alloc] init]) {}
    autorelease_scope(autorelease_scope const&) = delete;
    autorelease_scope& operator=(autorelease_scope const&) = delete;
    ~autorelease_scope() { [pool drain]; }

private:
    NSAutoreleasePool* pool;
};

} // namespace lxsdk::ui
