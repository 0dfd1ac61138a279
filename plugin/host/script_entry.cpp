#include "plugin/host/script_entry.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

#include "lxsdk/ui/bitmap.h"
#include "plugin/controls/scheme_images.h"
#include "plugin/data/effects_settings.h"
#include "plugin/host/error_box.h"
#include "plugin/host/quorvel.h"
#include "plugin/popup/popup_request.h"
#include "plugin/popup/quorvel_window.h"

namespace {

struct embedded_image {
    unsigned char const* data;
    std::size_t const& size;
};

// In the order the panel script numbers its variables.
embedded_image const panel_images[] = {
    {scheme_images::screenshot_dark_png, scheme_images::screenshot_dark_png_size},
    {scheme_images::export_dark_png, scheme_images::export_dark_png_size},
    {scheme_images::gallery_dark_png, scheme_images::gallery_dark_png_size},
    {scheme_images::settings_dark_png, scheme_images::settings_dark_png_size},
    {scheme_images::logo_dark_png, scheme_images::logo_dark_png_size},
    {scheme_images::news_png, scheme_images::news_png_size},
};

bool is_text(ScriptValue const& value) {
    return value.type == script_value_type::string && value.value.text != nullptr;
}

void set_undefined(ScriptValue& result) {
    result.value.number = 0;
    result.type = script_value_type::undefined;
}

void set_integer(ScriptValue& result, std::int32_t value) {
    result.value.number = 0;
    result.value.integer = value;
    result.type = script_value_type::integer;
}

// Toward zero; a number no chord can have saturates instead of being undefined behaviour.
std::int32_t truncated(double number) {
    if (std::isnan(number))
        return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (number <= low)
        return std::numeric_limits<std::int32_t>::min();
    if (number >= high)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(number);
}

} // namespace

ScriptEntry::ScriptEntry(Quorvel* plugin_object, lxsdk::filesystem::file_path file)
    : plugin(plugin_object), settings_file(std::move(file)) {}

std::int32_t ScriptEntry::execute(ScriptValue const* arguments, std::int32_t count,
                                  ScriptValue* result) noexcept {
    host::basic_suite const* const basic = plugin ? plugin->basic_suite : nullptr;
    try {
        if (result == nullptr || count <= 0 || arguments == nullptr || !is_text(arguments[0]))
            return script_api::bad_arguments;
        return run(arguments, count, *result);
    } catch (std::exception const& error) {
        show_error(&error, basic);
    } catch (...) {
        show_error(nullptr, basic);
    }
    return script_api::command_failed;
}

std::int32_t ScriptEntry::run(ScriptValue const* arguments, std::int32_t count,
                              ScriptValue& result) {
    std::string const command = arguments[0].value.text;
    if (plugin) {
        if (command == "shortcut") {
            if (count != 2)
                return script_api::bad_arguments;
            // A dialog of the popup may be editing the settings and would save its own copy,
            // and the save below is refused under it: the chord would change unsaved, so the
            // caller learns that nothing changed.
            if (plugin->popup && plugin->popup->modal_open())
                return script_api::command_failed;
            set_shortcut(arguments[1]);
            popup_request(static_cast<int>(PopupRequest::save_settings));
            set_undefined(result);
            return script_api::no_error;
        }
        if (command == "shortcut_request") {
            set_integer(result, EffectsSettings::load_shortcut(settings_file).value_or(-1));
            return script_api::no_error;
        }
        if (command == "news") {
            set_integer(result, popup_request(static_cast<int>(PopupRequest::news_count)));
            return script_api::no_error;
        }
        if (command == "preferences") {
            popup_request(static_cast<int>(PopupRequest::open_preferences));
            set_integer(result, plugin->settings.shortcut);
            return script_api::no_error;
        }
        static std::pair<char const*, PopupRequest> const actions[] = {
            {"screenshot", PopupRequest::take_screenshot},
            {"export", PopupRequest::export_menu},
            {"gallery", PopupRequest::open_gallery},
            {"logo", PopupRequest::open_products_page},
        };
        for (auto const& [name, request] : actions) {
            if (command == name) {
                popup_request(static_cast<int>(request));
                set_undefined(result);
                return script_api::no_error;
            }
        }
    }
    if (command != "requeststatus") {
        set_integer(result, -1);
        return script_api::no_error;
    }
    std::string const text =
        status_script(EffectsSettings::load_shortcut(settings_file).value_or(0), status_images());
    auto* const copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    result.value.number = 0;
    result.value.text = copy;
    result.type = script_value_type::script;
    return script_api::no_error;
}

void ScriptEntry::free_result(void* memory) noexcept {
    delete[] static_cast<char*>(memory);
}

void ScriptEntry::set_shortcut(ScriptValue const& value) {
    switch (value.type) {
    case script_value_type::number:
        plugin->settings.shortcut = truncated(value.value.number);
        break;
    case script_value_type::integer:
        plugin->settings.shortcut = value.value.integer;
        break;
    default:
        plugin->settings.shortcut = 0;
        break;
    }
}

int ScriptEntry::popup_request(int request) {
    int answer = -1;
    plugin->show_popup(answer, request);
    return answer;
}

std::string ScriptEntry::status_script(std::int32_t shortcut,
                                       std::vector<std::vector<std::uint8_t>> const& images) {
    static char const digits[] = "0123456789abcdef";
    std::string text = "var shortcutValue = " + std::to_string(shortcut) + ";\n";
    for (std::size_t i = 0; i < images.size(); ++i) {
        text += "var button" + std::to_string(i) + "Hex = \"";
        text.reserve(text.size() + 4 * images[i].size() + 3);
        for (std::uint8_t const byte : images[i]) {
            char const escape[] = {'\\', 'x', digits[byte >> 4], digits[byte & 15]};
            text.append(escape, sizeof(escape));
        }
        text += "\";\n";
    }
    return text;
}

std::vector<std::vector<std::uint8_t>> ScriptEntry::status_images() {
    std::vector<std::vector<std::uint8_t>> images;
    for (auto const& image : panel_images) {
        lxsdk::ui::bitmap picture;
        if (!picture.load_image(image.data, image.size, 1.0f))
            throw std::runtime_error("a button image of the panel cannot be read");
        auto const size = picture.get_size();
        picture.resize({size.x / 4, size.y / 4});
        std::vector<std::uint8_t> encoded;
        picture.save_png(encoded);
        if (encoded.empty())
            throw std::runtime_error("a button image of the panel cannot be encoded");
        images.push_back(std::move(encoded));
    }
    return images;
}
