#include "installer/mac/system_mac.h"

#import <Foundation/Foundation.h>

#ifdef GNUSTEP
#include "installer/mac/authorization_stand_in.h"
#include "installer/mac/launch_services_stand_in.h"
#else
#include <CoreServices/CoreServices.h>
#include <Security/Authorization.h>
#endif

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "installer/system.h"
#include "lxsdk/utils/lxpacker.h"

namespace installer {

namespace {

using lxsdk::filesystem::file_path;

file_path payload_folder;
file_path host_paths_file("/Library/Preferences/com.Adobe.After Effects.paths.plist");

// The bundle-version prefix of each detected slot, in the order they are tried: "13" comes
// after "13.5" and "13.8", whose versions would otherwise land in its slot.
struct version_slot {
    std::string_view version;
    std::size_t slot;
};
constexpr version_slot version_slots[] = {{"10.0", 2}, {"10.5", 3}, {"11", 4}, {"12", 5},
                                          {"13.5", 7}, {"13.8", 8}, {"13", 6}};

// The keys of the hosts' property list of plug-in folders that detection takes, whole.
constexpr version_slot listed_slots[] = {{"13.5", 7}, {"13.8", 8}};

constexpr char administrator_right[] = "system.privilege.admin";
constexpr char make_folder_tool[] = "/bin/mkdir";
constexpr char remove_tool[] = "/bin/rm";
constexpr char copy_tool[] = "/usr/bin/ditto";

// The reader's code for an output it could not open, which the texts explain as a script
// file that could not be created.
constexpr int script_file_create_failed =
    package_reader_failed + int{lxsdk::utils::lxpacker::output_open_failed};

// An autorelease pool for the length of a scope.
class autorelease_pool {
public:
    autorelease_pool() : pool([[NSAutoreleasePool alloc] init]) {}
    ~autorelease_pool() { [pool release]; }
    autorelease_pool(autorelease_pool const&) = delete;
    autorelease_pool& operator=(autorelease_pool const&) = delete;

private:
    NSAutoreleasePool* pool;
};

// The one reference to an object that was made with alloc or copied, released at the end of
// the scope. Objects handed out autoreleased are never held here.
template <class Object>
class owned {
public:
    explicit owned(Object made) : object(made) {}
    ~owned() { [object release]; }
    owned(owned const&) = delete;
    owned& operator=(owned const&) = delete;

    Object get() const { return object; }

private:
    Object object;
};

struct reference_release {
    void operator()(void const* reference) const noexcept { CFRelease(reference); }
};

// GNUstep knows only the threads it started; the worker is a std::thread, so it registers
// for the length of the run and leaves again before it ends.
class foreign_thread_registration {
public:
#ifdef GNUSTEP
    // A thread GNUstep knows already (the main thread) stays registered.
    foreign_thread_registration() : registered(GSRegisterCurrentThread()) {}
    ~foreign_thread_registration() {
        if (registered)
            GSUnregisterCurrentThread();
    }

private:
    bool registered;
#else
    foreign_thread_registration() = default;
#endif

public:
    foreign_thread_registration(foreign_thread_registration const&) = delete;
    foreign_thread_registration& operator=(foreign_thread_registration const&) = delete;
};

NSString* to_ns(std::string const& utf8) {
    return [[[NSString alloc] initWithBytes:utf8.data()
                                     length:utf8.size()
                                   encoding:NSUTF8StringEncoding] autorelease];
}

std::string to_utf8(NSString* text) {
    char const* const bytes = [text UTF8String];
    return bytes ? bytes : "";
}

// The value of key in a dictionary when it is text, else nil.
NSString* text_entry(NSDictionary* dictionary, NSString* key) {
    id const value = [dictionary objectForKey:key];
    return [value isKindOfClass:[NSString class]] ? value : nil;
}

// The path of a payload resource, empty when the payload has none.
file_path payload_path(NSString* name, NSString* type) {
    NSString* path = nil;
    if (payload_folder.empty()) {
        path = [[NSBundle mainBundle] pathForResource:name ofType:type];
    } else {
        NSString* const candidate = [to_ns(payload_folder.native())
            stringByAppendingPathComponent:[name stringByAppendingPathExtension:type]];
        if ([[NSFileManager defaultManager] fileExistsAtPath:candidate])
            path = candidate;
    }
    return path ? file_path(to_utf8(path)) : file_path();
}

// The slot of a bundle version, or slot_count when it is not one of the hosts'.
std::size_t version_slot_of(std::string_view version) {
    for (version_slot const& candidate : version_slots)
        if (version.starts_with(candidate.version))
            return candidate.slot;
    return slot_count;
}

// The plug-in folders of the host applications the system opens project files with; false
// when it names none.
bool find_applications(slot_paths& paths) {
    file_path const probe = payload_path(@"AEFile", @"aep");
    if (probe.empty())
        return false;
    NSURL* const probe_url = [NSURL fileURLWithPath:to_ns(probe.native())];
    std::unique_ptr<void const, reference_release> const found(LSCopyApplicationURLsForURL(
        static_cast<CFURLRef>(static_cast<void const*>(probe_url)), kLSRolesAll));
    if (!found)
        return false;
    NSArray* const applications = static_cast<NSArray*>(const_cast<void*>(found.get()));
    for (NSUInteger i = 0; i < [applications count]; ++i) {
        id const url = [applications objectAtIndex:i];
        if (![url isKindOfClass:[NSURL class]] || ![url isFileURL])
            continue;
        NSString* const application = [url path];
        owned<NSDictionary*> const info([[NSDictionary alloc]
            initWithContentsOfFile:[application
                                       stringByAppendingPathComponent:@"Contents/Info.plist"]]);
        if (![text_entry(info.get(), @"CFBundleSignature") isEqualToString:@"FXTC"])
            continue;
        NSString* const version = text_entry(info.get(), @"CFBundleVersion");
        std::size_t const slot = version ? version_slot_of(to_utf8(version)) : slot_count;
        if (slot == slot_count)
            continue;
        paths[slot] = file_path(to_utf8([[application stringByDeletingLastPathComponent]
            stringByAppendingPathComponent:@"Plug-ins"]));
    }
    return true;
}

// The plug-in folders the hosts' property list names, written there with either separator.
void read_listed_folders(slot_paths& paths) {
    if (host_paths_file.empty())
        return;
    // Autoreleased: the pool of the caller owns it.
    NSDictionary* const listed =
        [NSDictionary dictionaryWithContentsOfFile:to_ns(host_paths_file.native())];
    // Every key, in no fixed order (GCC's Objective-C++ has no fast enumeration).
    NSArray* const keys = [listed allKeys];
    for (NSUInteger i = 0; i < [keys count]; ++i) {
        id const key = [keys objectAtIndex:i];
        if (![key isKindOfClass:[NSString class]])
            continue;
        id const entry = [listed objectForKey:key];
        NSString* const folder = [entry isKindOfClass:[NSDictionary class]]
                                     ? text_entry(entry, @"PluginInstallPath")
                                     : nil;
        if (!folder)
            continue;
        std::string const name = to_utf8(key);
        for (version_slot const& candidate : listed_slots) {
            if (candidate.version != name)
                continue;
            std::string text = to_utf8(folder);
            std::replace(text.begin(), text.end(), '\\', '/');
            paths[candidate.slot] = file_path(text);
        }
    }
}

// The administrator rights of one run, freed with their rights destroyed once they were
// created, however the run ends.
class administrator_rights {
public:
    administrator_rights() {
        if (AuthorizationCreate(nullptr, nullptr, kAuthorizationFlagDefaults, &authorization) !=
            errAuthorizationSuccess) {
            authorization = nullptr;
            return;
        }
        AuthorizationItem right = {administrator_right, 0, nullptr, 0};
        AuthorizationRights const rights = {1, &right};
        AuthorizationFlags const flags = kAuthorizationFlagInteractionAllowed |
                                         kAuthorizationFlagExtendRights |
                                         kAuthorizationFlagPreAuthorize;
        granted = AuthorizationCopyRights(authorization, &rights, nullptr, flags, nullptr) ==
                  errAuthorizationSuccess;
    }
    ~administrator_rights() {
        if (authorization)
            AuthorizationFree(authorization, kAuthorizationFlagDestroyRights);
    }
    administrator_rights(administrator_rights const&) = delete;
    administrator_rights& operator=(administrator_rights const&) = delete;

    bool held() const { return granted; }

    // Runs a system tool with the rights and waits for it to end: everything it writes is
    // read until it closes its output, so it never blocks on a full pipe, and then it is
    // reaped. True only when it ran and exited with 0.
    bool run(char const* tool, std::vector<std::string> const& arguments) const {
        std::vector<char*> argv;
        for (std::string const& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::FILE* output = nullptr;
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#endif
        OSStatus const started = AuthorizationExecuteWithPrivileges(
            authorization, tool, kAuthorizationFlagDefaults, argv.data(), &output);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
        if (started != errAuthorizationSuccess) {
            if (output)
                std::fclose(output);
            return false;
        }
        if (output) {
            char buffer[4096];
            while (std::fread(buffer, 1, sizeof buffer, output) > 0) {
            }
            std::fclose(output);
        }
        // The tool runs as a child of this process whose id the call does not give; the
        // installer starts no other child, so the next one to end is the tool.
        int status = 0;
        pid_t ended = 0;
        do
            ended = waitpid(-1, &status, 0);
        while (ended == -1 && errno == EINTR);
        return ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    AuthorizationRef authorization = nullptr;
    bool granted = false;
};

NSString* plugin_resource(std::size_t slot, int use_64bit) {
    bool const wide = slot == custom_slot ? use_64bit != 0 : slot >= 2;
    return wide ? @"Quorvel" : @"Quorvel32";
}

// The plug-in half of a slot: installed, or the slot's error code. Nothing runs unless every
// path the tools get is a full one.
int install_plugin(administrator_rights const& rights, file_path const& plugin_dir,
                   std::size_t slot, int use_64bit) {
    file_path const bundle = payload_path(plugin_resource(slot, use_64bit), @"plugin");
    if (!is_full_path(plugin_dir) || !is_full_path(bundle))
        return plugin_copy_failed;
    std::string const maker_folder = plugin_dir.append(file_path("Lumivex")).native();
    std::string const target = maker_folder + "/Quorvel.plugin";
    // The maker folder may exist already, so how mkdir ends is not asked: a folder that could
    // not be made fails the copy into it.
    rights.run(make_folder_tool, {"--", maker_folder});
    // An earlier bundle that stayed would be merged with the new one by the copy.
    if (!rights.run(remove_tool, {"-rf", "--", target}) ||
        !rights.run(copy_tool, {bundle.native(), target}))
        return plugin_copy_failed;
    return installed;
}

// The script half of a slot, unpacked with the user's rights: installed, or the slot's code.
int install_scripts(file_path const& script_dir) {
    if (!is_full_path(script_dir))
        return script_file_create_failed;
    int const result =
        lxsdk::utils::lxpacker::unpack_files(payload_path(@"scripts", @"lxpack"), script_dir);
    return result == lxsdk::utils::lxpacker::ok ? installed : package_reader_failed + result;
}

} // namespace

bool is_full_path(file_path const& folder) {
    return !folder.empty() && folder.native().front() == '/';
}

file_path set_payload_folder(file_path folder) {
    return std::exchange(payload_folder, std::move(folder));
}

file_path set_host_paths_file(file_path file) {
    return std::exchange(host_paths_file, std::move(file));
}

slot_paths System::get_plugin_paths() const {
    slot_paths paths;
    autorelease_pool const pool;
    // Without an application that opens project files there is no host, whatever the list
    // says.
    if (find_applications(paths))
        read_listed_folders(paths);
    return paths;
}

void System::install(slot_paths const& plugin_dirs, slot_paths const& script_dirs, int use_64bit) {
    done.store(false, std::memory_order_release);
    {
        foreign_thread_registration const registration;
        autorelease_pool const pool;
        std::size_t current = slot_count;
        // The code a slot gets when something throws in the middle of its work.
        int failure = plugin_copy_failed;
        try {
            std::vector<std::size_t> chosen;
            for (std::size_t slot = 0; slot < slot_count; ++slot)
                if (!plugin_dirs[slot].empty() || !script_dirs[slot].empty())
                    chosen.push_back(slot);
            // Nothing to install asks for no rights.
            if (!chosen.empty()) {
                administrator_rights const rights;
                for (std::size_t slot : chosen) {
                    current = slot;
                    if (!rights.held()) {
                        set_status(slot, authorization_denied);
                        continue;
                    }
                    failure = plugin_copy_failed;
                    set_status(slot, installing);
                    int code = install_plugin(rights, plugin_dirs[slot], slot, use_64bit);
                    if (code == installed) {
                        failure = script_file_create_failed;
                        code = install_scripts(script_dirs[slot]);
                    }
                    set_status(slot, code);
                    if (code != installed)
                        break;
                }
            }
        } catch (...) {
            if (current < slot_count)
                set_status(current, failure);
        }
    }
    done.store(true, std::memory_order_release);
}

} // namespace installer
