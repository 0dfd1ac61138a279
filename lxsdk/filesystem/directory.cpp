#include "lxsdk/filesystem/directory.h"

namespace lxsdk::filesystem {

namespace {

bool is_dot_entry(file_path const& name) {
    auto const& text = name.native();
    return !text.empty() && text.size() <= 2 && text.find_first_not_of('.') == text.npos;
}

} // namespace

directory_iterator::directory_iterator(directory const& listed_directory)
    : listed(&listed_directory) {
    if (open_search())
        note_found();
    else
        listed = nullptr;
}

directory_entry directory_iterator::operator*() const {
    return {found.is_directory, current.append(found.name)};
}

directory_iterator& directory_iterator::operator++() {
    if (!listed)
        return *this;
    if (next_found() || enter_pending()) {
        note_found();
    } else {
        search.reset();
        listed = nullptr;
        current = {};
    }
    return *this;
}

bool directory_iterator::enter_pending() {
    while (!pending.empty()) {
        current = std::move(pending.back());
        pending.pop_back();
        search.reset();
        if (open_search())
            return true;
    }
    return false;
}

void directory_iterator::note_found() {
    if (!listed->recursive() || !found.may_enter || is_dot_entry(found.name))
        return;
    pending.push_back(current.append(found.name));
}

} // namespace lxsdk::filesystem
