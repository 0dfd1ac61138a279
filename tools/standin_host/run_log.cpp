/*
 * Collects a run's records in one JSON object behind a mutex and writes it out through a temporary
 * file; writing works on a copy, so the lock is not held during file output.
 */
#include "tools/standin_host/run_log.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

namespace standin {

run_log::run_log() : document({{"failures", nlohmann::json::array()}}) {}

void run_log::add(std::string const& section, nlohmann::json record) {
    std::lock_guard const guard(lock);
    auto& list = document[section];
    if (!list.is_array())
        list = nlohmann::json::array();
    list.push_back(std::move(record));
}

void run_log::set(std::string const& key, nlohmann::json value) {
    std::lock_guard const guard(lock);
    document[key] = std::move(value);
}

// Leaves the locking to add: the mutex is not recursive, and taking it here too would deadlock.
void run_log::fail(std::string const& why) {
    add("failures", why);
}

bool run_log::failed() const {
    std::lock_guard const guard(lock);
    // The const operator[] needs an existing key, which is why the constructor creates the array.
    return !document["failures"].empty();
}

nlohmann::json run_log::snapshot() const {
    std::lock_guard const guard(lock);
    return document;
}

bool run_log::write(std::wstring const& path) const {
    // Text the plug-in handed over may not be UTF-8; it is written replaced, not refused.
    auto const text = snapshot().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    auto const temporary = path + L".part";
    {
        // The enclosing block closes the stream before the file is moved.
        std::ofstream file(std::filesystem::path(temporary), std::ios::binary | std::ios::trunc);
        if (!file.write(text.data(), static_cast<std::streamsize>(text.size())) || !file.flush())
            return false;
    }
    return MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

} // namespace standin
