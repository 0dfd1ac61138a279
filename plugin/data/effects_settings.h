#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lxsdk/filesystem/file_path.h"

// The plug-in's settings record. The file "effects_settings" in the per-machine data folder
// holds one tagged record per field (tags 1 to 5, in field order).
class EffectsSettings {
public:
    // The defaults: dark scheme, left Ctrl+Space, the capture folder under the base folder of
    // user content, screenshots at the render options' own resolution, news counted from now.
    EffectsSettings();

    // Takes every field the file holds; a field without a usable record keeps its value.
    // Reading cannot fail: a missing or foreign file changes nothing, records of other tags
    // and records too short for their field are skipped, a colour scheme other than 0 or 1
    // reads as 0, and a capture folder that is not UTF-8 text is not taken.
    void load(lxsdk::filesystem::file_path const& file);

    // Replaces the file with the five records in one step. false when that did not happen;
    // the previous file is then left as it was.
    bool save(lxsdk::filesystem::file_path const& file) const;

    // The chord as the file stores it (its first usable tag 2 record), for callers that must
    // not consult the live record; empty without a file or such a record.
    static std::optional<std::int32_t> load_shortcut(lxsdk::filesystem::file_path const& file);

    // The common application-data folder followed by "Lumivex", and the settings file in it.
    static lxsdk::filesystem::file_path data_folder();
    static lxsdk::filesystem::file_path settings_file();

    // "Lumivex/Quorvel/Capture" under the base folder of user content. Without one, under the
    // common application-data folder, so that the captures land in the data folder rather
    // than in whatever the host's working folder is; empty when neither is known.
    static std::string default_save_location(lxsdk::filesystem::file_path const& content_folder,
                                             lxsdk::filesystem::file_path const& app_data_folder);

    friend bool operator==(EffectsSettings const&, EffectsSettings const&) = default;

    std::int32_t ui_color = 0;
    std::int32_t shortcut = 0;
    std::string save_location;
    bool full_resolution = false;
    std::int64_t news_time = 0;
};
