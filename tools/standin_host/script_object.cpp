/*
 * Loads a plug-in's file as a script object, calls its "execute" with values built from JSON and
 * turns the result record back into JSON. The constructor resolves the exports and runs
 * ESInitialize; the destructor runs ESTerminate while the module is still held, because members
 * are destroyed only after its body. In between, a call presets the result with a fill pattern, so
 * that afterwards it can tell whether the callee wrote to it.
 */
#include "tools/standin_host/script_object.h"

#include <windows.h>

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tools/standin_host/run_log.h"

namespace standin {

using json = nlohmann::json;

namespace {

template <typename Function>
Function resolve(HMODULE module, char const* name) {
    auto const found = GetProcAddress(module, name);
    if (found == nullptr)
        throw std::runtime_error(std::string("the script object exports no \"") + name + "\"");
    return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

// Whether some heap of the process holds the address as the start of an allocated block.
// Every allocator of the C runtime ends in one of these heaps, so a block that is still
// there after ESFreeMem was not freed.
bool allocated_on_a_heap(void const* address) {
    // On the stack: an allocation here could take the very block that was just freed.
    HANDLE heaps[256];
    DWORD const count = GetProcessHeaps(static_cast<DWORD>(std::size(heaps)), heaps);
    // GetProcessHeaps returns the number of heaps there are, which can exceed the array; the
    // second bound keeps the loop inside it.
    for (DWORD i = 0; i < count && i < std::size(heaps); ++i) {
        if (HeapValidate(heaps[i], 0, address))
            return true;
    }
    return false;
}

// A string's value points into texts, so texts must outlive the call and must not reallocate: a
// moved short string would leave the pointer behind.
ScriptValue value_of(json const& argument, std::vector<std::string>& texts) {
    ScriptValue value;
    std::memset(&value, 0, sizeof(value));
    if (argument.is_null()) {
        value.type = script_value_type::undefined;
    } else if (argument.is_number_float()) {
        // is_number() is true for floating-point values too, so this test has to come first: 2.0
        // is passed as a double, 2 as an integer.
        value.type = script_value_type::number;
        value.value.number = argument.get<double>();
    } else if (argument.is_number()) {
        value.type = script_value_type::integer;
        value.value.integer = argument.get<std::int32_t>();
    } else if (argument.is_string()) {
        value.type = script_value_type::string;
        texts.push_back(argument.get<std::string>());
        value.value.text = texts.back().data();
    } else {
        throw std::runtime_error("script: an argument the engine cannot pass: " + argument.dump());
    }
    return value;
}

// What the engine fills in before the call, to tell a result the call never touched.
ScriptValue blank_result() {
    ScriptValue result;
    // The pattern covers padding as well, so that two blank results compare equal byte for byte.
    std::memset(&result, 0xa5, sizeof(result));
    return result;
}

} // namespace

script_object::script_object(std::wstring const& path) : module(LoadLibraryW(path.c_str())) {
    if (!module)
        throw std::runtime_error("the script object cannot be loaded (error " +
                                 std::to_string(GetLastError()) + ")");
    // All five are resolved before the first is called. If one is missing, the constructor throws
    // and the destructor never runs, so ESTerminate is not called without ESInitialize; the module
    // member is still released.
    initialize = resolve<script_api::initialize_fn>(module.get(), "ESInitialize");
    get_version = resolve<script_api::get_version_fn>(module.get(), "ESGetVersion");
    terminate = resolve<script_api::terminate_fn>(module.get(), "ESTerminate");
    free_mem = resolve<script_api::free_mem_fn>(module.get(), "ESFreeMem");
    execute = resolve<script_api::function_fn>(module.get(), "execute");
    char const* const names = initialize();
    offered = names ? names : "";
    object_version = get_version();
}

script_object::~script_object() {
    terminate();
}

json script_object::call(json const& arguments, run_log& log) {
    std::vector<std::string> texts;
    // Each argument adds at most one text, so this capacity keeps the pointers taken by value_of
    // valid.
    texts.reserve(arguments.size());
    std::vector<ScriptValue> values;
    for (auto const& argument : arguments)
        values.push_back(value_of(argument, texts));
    ScriptValue result = blank_result();
    std::int32_t const code = execute(values.empty() ? nullptr : values.data(),
                                      static_cast<std::int32_t>(values.size()), &result);
    json record = {{"arguments", arguments}, {"code", code}};
    ScriptValue const blank = blank_result();
    // An untouched result is only recorded; it does not fail the run by itself.
    if (std::memcmp(&result, &blank, sizeof(result)) == 0) {
        record["untouched"] = true;
    } else {
        auto const type = static_cast<std::int32_t>(result.type);
        record["type"] = type;
        switch (result.type) {
        case script_value_type::undefined:
            break;
        case script_value_type::number:
            record["value"] = result.value.number;
            break;
        case script_value_type::integer:
            record["value"] = result.value.integer;
            break;
        case script_value_type::string:
        case script_value_type::script: {
            if (result.value.text == nullptr) {
                log.fail("script: a text result without its text");
                break;
            }
            record["value"] = std::string(result.value.text);
            // Asked before the free as well: a pointer that was never on a heap would otherwise
            // pass for a freed one afterwards.
            bool const tracked = allocated_on_a_heap(result.value.text);
            free_mem(result.value.text);
            // The text was copied above and the record grows only below, so no allocation of this
            // function can take the block's address between the free and this check.
            bool const freed = tracked && !allocated_on_a_heap(result.value.text);
            record["freed"] = freed;
            if (!freed)
                log.fail(tracked ? "script: ESFreeMem left a result's text allocated"
                                 : "script: a result's text lies on no heap of the process");
            break;
        }
        default:
            log.fail("script: a result of unknown type " + std::to_string(type));
            break;
        }
    }
    log.add("script_calls", record);
    return record;
}

} // namespace standin
