#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "plugin/abi/script_value.h"

class Quorvel;

// What the library answers as the host script engine's external object: the commands the
// panel script sends through "execute". They act on the plug-in object when there is one;
// a library loaded only as an external object can still hand out the panel's status.
class ScriptEntry {
public:
    // "ESInitialize": the one function the object offers.
    static constexpr char const* functions = "execute";
    // "ESGetVersion".
    static constexpr std::int32_t version = 1;

    // `plugin` may be null. The stored chord is read from `settings_file`, never from the
    // live record, so that a panel started before the plug-in still shows what was saved.
    ScriptEntry(Quorvel* plugin, lxsdk::filesystem::file_path settings_file);

    // One call of "execute": the first argument names the command. A failure inside a
    // command ends in the error box and answers script_api::command_failed; nothing
    // escapes into the engine.
    std::int32_t execute(ScriptValue const* arguments, std::int32_t count,
                         ScriptValue* result) noexcept;

    // "ESFreeMem": releases text a result handed to the engine; null is allowed.
    static void free_result(void* memory) noexcept;

    // The status script: the stored chord, then one variable per image holding its bytes
    // as \xNN escapes.
    static std::string status_script(std::int32_t shortcut,
                                     std::vector<std::vector<std::uint8_t>> const& images);
    // The panel's six button images, each PNG-encoded again at a quarter of its size.
    // Throws when the platform cannot decode or encode them.
    static std::vector<std::vector<std::uint8_t>> status_images();

private:
    std::int32_t run(ScriptValue const* arguments, std::int32_t count, ScriptValue& result);
    void set_shortcut(ScriptValue const& value);
    int popup_request(int request);

    Quorvel* plugin;
    lxsdk::filesystem::file_path settings_file;
};
