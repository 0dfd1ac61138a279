#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "plugin/abi/script_value.h"

namespace test_support {

// One argument as the script engine passes it: undefined, a double, an integer or a text.
using script_argument = std::variant<std::monostate, double, std::int32_t, char const*>;

// An argument list laid out as the engine lays it out, owning its texts.
class script_arguments {
public:
    script_arguments(std::initializer_list<script_argument> arguments) {
        texts.reserve(arguments.size());
        for (auto const& argument : arguments) {
            ScriptValue value{};
            if (std::holds_alternative<double>(argument)) {
                value.type = script_value_type::number;
                value.value.number = std::get<double>(argument);
            } else if (std::holds_alternative<std::int32_t>(argument)) {
                value.type = script_value_type::integer;
                value.value.integer = std::get<std::int32_t>(argument);
            } else if (std::holds_alternative<char const*>(argument)) {
                value.type = script_value_type::string;
                texts.emplace_back(std::get<char const*>(argument));
                value.value.text = texts.back().data();
            }
            values.push_back(value);
        }
    }

    ScriptValue* data() { return values.empty() ? nullptr : values.data(); }
    std::int32_t count() const { return static_cast<std::int32_t>(values.size()); }

private:
    std::vector<std::string> texts;
    std::vector<ScriptValue> values;
};

// A result record the engine filled with something of its own, to see whether a call
// touched it.
inline ScriptValue untouched_result() {
    ScriptValue result;
    std::memset(&result, 0x5e, sizeof(result));
    result.type = static_cast<script_value_type>(77);
    return result;
}

inline bool is_untouched(ScriptValue const& result) {
    ScriptValue const expected = untouched_result();
    return std::memcmp(&result, &expected, sizeof(result)) == 0;
}

} // namespace test_support
