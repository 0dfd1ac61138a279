#pragma once

// The host script engine's external-object interface: the value record that carries the
// arguments and the result of a call, and the functions a library exports (by name) to be
// loaded as an external object.

#include <cstdint>

// Which member of ScriptValue::value is meant.
enum class script_value_type : std::int32_t {
    undefined = 0,
    number = 3,    // value.number
    string = 4,    // value.text: zero-terminated UTF-8
    integer = 123, // value.integer
    script = 125,  // value.text: script text the engine runs in the caller's scope
};

struct ScriptValue {
    union {
        std::int32_t integer;
        double number;
        char* text;
    } value;
    script_value_type type;
    std::int32_t filler;
};

namespace script_api {

inline constexpr std::int32_t no_error = 0;
inline constexpr std::int32_t bad_arguments = 20;
// A command that failed inside; the engine reports any code but 0 as a failed call.
inline constexpr std::int32_t command_failed = 1;

// "ESInitialize": the names of the functions the object offers, comma-separated.
using initialize_fn = char const* (*)();
// "ESGetVersion".
using get_version_fn = std::int32_t (*)();
// "ESTerminate".
using terminate_fn = void (*)();
// "ESFreeMem": frees memory a result handed to the engine (a string or script text).
using free_mem_fn = void (*)(void* memory);
// "execute" and every other offered function: fills *result, answers an error code.
using function_fn = std::int32_t (*)(ScriptValue* arguments, std::int32_t count,
                                     ScriptValue* result);

} // namespace script_api
