/*
 * Chooses the paths that exported images go to and puts finished files there. Paths are compared
 * through comparison_key, so that spellings differing in case, separators or dot steps count as
 * one name. folder_targets asks free_name for one target per source and adds every answer to the
 * taken list, which is how later sources avoid earlier targets. These naming functions work on the
 * lists they are given and do not look at the disk. write_through_temporary is the part that
 * touches files.
 */
#include "plugin/gallery/export_targets.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <unordered_set>

#include "lxsdk/filesystem/files.h"
#include "plugin/data/effect_info.h"

using lxsdk::filesystem::file_path;
using native_string = file_path::native_string;

namespace export_targets {

namespace {

constexpr auto separator = file_path::separator;

native_string folded(native_string text) {
#ifdef _WIN32
    // The conversion goes one wchar_t at a time and follows the C locale in force, so both keys of
    // a comparison have to be made under the same locale.
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
#else
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
#endif
    return text;
}

// A temporary of our own beside the target: the target's name with ".part", then numbered,
// taken by creating it where no file is, so that the writer never replaces somebody else's
// file. Empty when none can be created.
file_path make_temporary(file_path const& target) {
    // Enough names for any number of temporaries that interrupted exports could have left.
    constexpr int max_temporaries = 100;
    native_string const base = target.native();
    for (int n = 1; n <= max_temporaries; ++n) {
        native_string text = base;
        // For "a.png" the first try is "a.png.part", the second "a.png.2.part", the third
        // "a.png.3.part".
        if (n > 1) {
            std::string const number = "." + std::to_string(n);
            text.append(number.begin(), number.end());
        }
        std::string const suffix = ".part";
        text.append(suffix.begin(), suffix.end());
        file_path candidate(text);
        switch (lxsdk::filesystem::create_file(candidate, nullptr, 0)) {
        case lxsdk::filesystem::new_file::created:
            return candidate;
        // The name is taken, so the loop goes on to the next number. Any other failure ends the
        // search at once.
        case lxsdk::filesystem::new_file::exists:
            continue;
        case lxsdk::filesystem::new_file::failed:
            return {};
        }
    }
    return {};
}

} // namespace

native_string comparison_key(file_path const& path) {
    native_string const text = file_path::fix_separator(path.native());
    std::vector<native_string> steps;
    native_string step;
    // Remembered here because the leading separator closes an empty step, which close_step drops.
    // "/a/./b//../C/" ends as "/a/c".
    bool const rooted = !text.empty() && text.front() == separator;
    auto const close_step = [&] {
        if (step.empty() || step == native_string(1, '.')) {
            // nothing: a repeated separator or a "." step
        } else if (step == native_string(2, '.')) {
            if (!steps.empty())
                steps.pop_back();
        } else {
            steps.push_back(step);
        }
        step.clear();
    };
    for (auto c : text) {
        if (c == separator)
            close_step();
        else
            step.push_back(c);
    }
    // The last step has no separator behind it to close it; after a trailing separator the step is
    // empty and nothing is added.
    close_step();
    native_string key = rooted ? native_string(1, separator) : native_string();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i)
            key.push_back(separator);
        key += steps[i];
    }
    return folded(std::move(key));
}

char const* format_extension(int format) {
    if (format == 1)
        return "png";
    if (format == 2)
        return "jpg";
    return "";
}

int encoding_for(file_path const& chosen, int format) {
    if (format != 0)
        return format;
    std::string const extension = lower_case_ascii(chosen.extension());
    if (extension == "jpg")
        return 2;
    if (extension == "png")
        return 1;
    return 0;
}

file_path target_name(file_path const& source, int format) {
    if (format != 1 && format != 2)
        return source.file_name();
    return source.file_name(false).add_extension(format_extension(format));
}

file_path free_name(file_path const& target, std::vector<file_path> const& taken) {
    std::unordered_set<native_string> keys;
    for (file_path const& p : taken)
        keys.insert(comparison_key(p));
    if (!keys.contains(comparison_key(target)))
        return target;
    file_path const folder = target.stem();
    std::string const name = target.file_name(false).to_string();
    std::string const extension = target.extension();
    // The loop ends because taken is finite and each n gives a different name. With "x.png" and "x
    // (2).png" taken, the answer is "x (3).png".
    for (int n = 2;; ++n) {
        std::string numbered = name + " (" + std::to_string(n) + ")";
        if (!extension.empty())
            numbered += "." + extension;
        file_path const candidate = folder.append(numbered);
        if (!keys.contains(comparison_key(candidate)))
            return candidate;
    }
}

std::vector<file_path> folder_targets(std::vector<file_path> const& sources,
                                      file_path const& folder, int format) {
    // Starting with all the sources keeps a target off a source that comes later in the list too.
    // Exporting "x.jpg" into its own folder in format 0 gives "x (2).jpg".
    std::vector<file_path> taken = sources;
    std::vector<file_path> targets;
    targets.reserve(sources.size());
    for (file_path const& source : sources) {
        file_path const target = free_name(folder.append(target_name(source, format)), taken);
        taken.push_back(target);
        targets.push_back(target);
    }
    return targets;
}

bool write_through_temporary(file_path const& target,
                             std::function<bool(file_path const&)> const& write) {
    file_path const temporary = make_temporary(target);
    if (temporary.empty())
        return false;
    // The order matters: the target is touched only after write has reported a complete temporary.
    bool const written = write(temporary) && lxsdk::filesystem::replace_file(temporary, target);
    if (!written)
        lxsdk::filesystem::remove_file(temporary);
    return written;
}

} // namespace export_targets
