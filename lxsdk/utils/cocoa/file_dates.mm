#import <Foundation/Foundation.h>

#include <string>

#include "lxsdk/utils/lxpacker.h"

#ifdef GNUSTEP
// GNUstep's file manager (base 1.28) has no setAttributes:ofItemAtPath:error:; its older
// changeFileAttributes:atPath: does the same work. It cannot give a file a creation time on
// Linux and writes that date into the modification time instead whenever the file already
// has the modification time asked for, so the creation date is left out here. The category
// sits beside its only caller: a static library links an object for the symbols it
// defines, and a category alone defines none.
@interface NSFileManager (CompatSetAttributes)
- (BOOL)setAttributes:(NSDictionary*)attributes ofItemAtPath:(NSString*)path error:(NSError**)error;
@end

@implementation NSFileManager (CompatSetAttributes)
- (BOOL)setAttributes:(NSDictionary*)attributes
         ofItemAtPath:(NSString*)path
                error:(NSError**)error {
    NSMutableDictionary* const settable = [NSMutableDictionary dictionaryWithDictionary:attributes];
    [settable removeObjectForKey:NSFileCreationDate];
    BOOL const changed = [self changeFileAttributes:settable atPath:path];
    if (!changed && error)
        *error = [NSError errorWithDomain:NSCocoaErrorDomain
                                     code:NSFileWriteUnknownError
                                 userInfo:nil];
    return changed;
}
@end
#endif

namespace lxsdk::utils::lxpacker {

void set_file_dates(filesystem::file_path const& path, std::int64_t creation,
                    std::int64_t modification) {
    NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
    // The times are cosmetic: a file that keeps its own is no failure of the unpacking, and
    // nothing the file manager raises goes further (GCC's Objective-C++ catches an
    // NSException only as a foreign exception: its @catch crashes on one under GNUstep).
    try {
        std::string const& name = path.native();
        NSFileManager* const manager = [NSFileManager defaultManager];
        NSString* const ns_path = [manager stringWithFileSystemRepresentation:name.data()
                                                                       length:name.size()];
        NSDictionary* const dates = [NSDictionary
            dictionaryWithObjectsAndKeys:
                [NSDate dateWithTimeIntervalSince1970:static_cast<NSTimeInterval>(creation)],
                NSFileCreationDate,
                [NSDate dateWithTimeIntervalSince1970:static_cast<NSTimeInterval>(modification)],
                NSFileModificationDate, nil];
        if (ns_path)
            [manager setAttributes:dates ofItemAtPath:ns_path error:nullptr];
    } catch (...) {
    }
    [pool release];
}

} // namespace lxsdk::utils::lxpacker
