#include "plugin/host/host_text.h"

#include <cstdio>
#include <string_view>

#include "plugin/data/effect_info.h"

lxsdk::utils::wide_string escape_ampersands(lxsdk::utils::wide_string const& text) {
    lxsdk::utils::wide_string escaped;
    escaped.reserve(text.size());
    for (auto const unit : text) {
        escaped.push_back(unit);
        if (unit == u'&')
            escaped.push_back(unit);
    }
    return escaped;
}

std::string make_preset_script(lxsdk::utils::string_view path) {
    std::string script = "app.project.activeItem.applyPreset(new File(\"";
    std::string_view const text = path.std();
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto const byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\' || byte == '"') {
            script.push_back('\\');
            script.push_back(static_cast<char>(byte));
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04X", byte);
            script += escape;
        } else if (text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9") {
            // U+2028 and U+2029 end a line, and so a string literal, in the script language.
            script += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            script.push_back(static_cast<char>(byte));
        }
    }
    script += "\"));";
    return script;
}

std::string project_display_name(std::string name) {
    if (name.empty())
        return "Unknown";
    auto const dot = name.rfind('.');
    if (dot != std::string::npos && lower_case_ascii(std::string_view(name).substr(dot)) == ".aep")
        name.resize(dot);
    return name;
}
