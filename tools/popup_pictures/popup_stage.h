#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "plugin/data/effects_settings.h"
#include "plugin/popup/quorvel_window.h"

// The real popup set up for a picture: a small installation's effects and presets, a
// favourite, and the nine shortcut slots when asked for, all in a data folder of its own
// under the temporary folder (removed afterwards), so that nothing of the user's files is read
// or written. The news check is given an address it cannot even try, so no request leaves the
// machine, no badge ever shows and every run paints the same.
class popup_stage {
public:
    // scheme: 0 dark, 1 light.
    popup_stage(int scheme, bool with_shortcuts);
    ~popup_stage();
    popup_stage(popup_stage const&) = delete;
    popup_stage& operator=(popup_stage const&) = delete;

    // Shows the popup as the chord does, with a composition open and a layer selected or
    // none, and waits until it has the focus (a layer: the search box). Throws
    // std::runtime_error when it does not get it.
    void show(bool layer_selected);
    // Types the query into the focused search box, one character at a time; each runs the
    // search. No message runs afterwards, so the caret stays visible for the picture.
    void type(std::string const& query);
    // The pointer moving onto the result row at index (headers not counted).
    void hover(std::size_t row);

    QuorvelWindow& popup() { return *window; }
    // The popup's data folder; its capture folder is "captures" in it.
    std::filesystem::path const& data_folder() const { return folder; }

private:
    std::filesystem::path folder;
    EffectsSettings settings;
    std::unique_ptr<QuorvelWindow> window;
};
