#include "plugin/data/effects_settings.h"

#include <bit>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "lxsdk/base/text.h"
#include "lxsdk/filesystem/file_info.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/utils/record_file.h"

using lxsdk::filesystem::file_path;
using lxsdk::utils::record_file;

namespace {

// The file stores its numbers little-endian, which is what both targets use in memory.
static_assert(std::endian::native == std::endian::little);

enum tag : std::uint32_t {
    tag_ui_color = 1,
    tag_shortcut = 2,
    tag_save_location = 3,
    tag_full_resolution = 4,
    tag_news_time = 5,
};

// A fixed-width field from a record; false, with the field untouched, when the record is
// too short to hold it.
template <class T>
bool take(record_file const& file, T& field) {
    if (file.get_length() < sizeof(T))
        return false;
    std::memcpy(&field, file.get_data(), sizeof(T));
    return true;
}

template <class T>
bool put(record_file& file, std::uint32_t record_tag, T const& field) {
    return file.write(record_tag, &field, sizeof(T));
}

bool is_utf8(std::string const& text) {
    try {
        lxsdk::utils::to_wstring(text);
        return true;
    } catch (std::range_error const&) {
        return false;
    }
}

} // namespace

EffectsSettings::EffectsSettings()
    : save_location(default_save_location(lxsdk::filesystem::get_content_folder("", ""),
                                          lxsdk::filesystem::get_common_app_data_folder())),
      news_time(std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count()) {}

std::string EffectsSettings::default_save_location(file_path const& content_folder,
                                                   file_path const& app_data_folder) {
    file_path const& base = content_folder.empty() ? app_data_folder : content_folder;
    if (base.empty())
        return {};
    return base.append("Lumivex/Quorvel/Capture").to_string();
}

file_path EffectsSettings::data_folder() {
    return lxsdk::filesystem::get_common_app_data_folder().append("Lumivex");
}

file_path EffectsSettings::settings_file() {
    return data_folder().append("effects_settings");
}

void EffectsSettings::load(file_path const& file) {
    record_file records(file, record_file::mode_read);
    while (std::uint32_t const record_tag = records.next()) {
        switch (record_tag) {
        case tag_ui_color: {
            std::int32_t value = 0;
            // It picks one of the two colour schemes; anything else would index past them.
            if (take(records, value))
                ui_color = value == 1 ? 1 : 0;
            break;
        }
        case tag_shortcut:
            take(records, shortcut);
            break;
        case tag_save_location: {
            auto const* const text = reinterpret_cast<char const*>(records.get_data());
            std::size_t const limit = records.get_length();
            void const* const zero = limit ? std::memchr(text, 0, limit) : nullptr;
            std::string value(text, zero ? static_cast<char const*>(zero) : text + limit);
            // Every later use turns the folder into a path, which would throw on each idle
            // call for bytes that are not UTF-8.
            if (is_utf8(value))
                save_location = std::move(value);
            break;
        }
        case tag_full_resolution: {
            std::uint8_t value = 0;
            if (take(records, value))
                full_resolution = value != 0;
            break;
        }
        case tag_news_time:
            take(records, news_time);
            break;
        default:
            break;
        }
    }
}

bool EffectsSettings::save(file_path const& file) const {
    if (save_location.size() >= std::numeric_limits<std::uint32_t>::max())
        return false;
    record_file records(file, record_file::mode_write);
    std::uint8_t const full = full_resolution ? 1 : 0;
    // The text is stored with its terminating zero byte.
    bool const written =
        put(records, tag_ui_color, ui_color) && put(records, tag_shortcut, shortcut) &&
        records.write(tag_save_location, save_location.c_str(),
                      static_cast<std::uint32_t>(save_location.size() + 1)) &&
        put(records, tag_full_resolution, full) && put(records, tag_news_time, news_time);
    // Without commit the writer discards what it built and the old file stays.
    return written && records.commit();
}

std::optional<std::int32_t> EffectsSettings::load_shortcut(file_path const& file) {
    if (!lxsdk::filesystem::file_info(file).exists)
        return std::nullopt;
    record_file records(file, record_file::mode_read);
    while (std::uint32_t const record_tag = records.next()) {
        std::int32_t value = 0;
        if (record_tag == tag_shortcut && take(records, value))
            return value;
    }
    return std::nullopt;
}
