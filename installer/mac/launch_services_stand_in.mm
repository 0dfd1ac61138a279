#include "installer/mac/launch_services_stand_in.h"

#import <Foundation/Foundation.h>

#include <cstdlib>
#include <string_view>

CFArrayRef LSCopyApplicationURLsForURL(CFURLRef /*url*/, LSRolesMask /*roles*/) {
    char const* const listed = std::getenv(installer::stand_in::applications_variable);
    if (!listed)
        return nullptr;
    NSMutableArray* const applications = [[NSMutableArray alloc] init];
    std::string_view folders(listed);
    while (!folders.empty()) {
        std::size_t const end = folders.find(':');
        std::string_view const folder = folders.substr(0, end);
        folders.remove_prefix(end == std::string_view::npos ? folders.size() : end + 1);
        if (folder.empty())
            continue;
        NSString* const path = [[NSString alloc] initWithBytes:folder.data()
                                                        length:folder.size()
                                                      encoding:NSUTF8StringEncoding];
        if (path)
            [applications addObject:[NSURL fileURLWithPath:path]];
        [path release];
    }
    if ([applications count] == 0) {
        [applications release];
        return nullptr;
    }
    return static_cast<CFArrayRef>(static_cast<void const*>(applications));
}

void CFRelease(CFTypeRef object) {
    [static_cast<id>(const_cast<void*>(object)) release];
}
