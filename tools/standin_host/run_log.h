#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace standin {

// What happened in a run, as one JSON document for the tests to read. The watchdog writes
// into it from its own thread, so every access takes the lock.
//
// Sections are arrays of records in the order things happened; "failures" says why a run
// failed, and a run with none passed.
class run_log {
public:
    run_log();

    void add(std::string const& section, nlohmann::json record);
    void set(std::string const& key, nlohmann::json value);
    void fail(std::string const& why);
    bool failed() const;
    nlohmann::json snapshot() const;

    // Writes the document to the file (through a temporary beside it, so that a reader
    // never sees half of it); false when the file could not be written.
    bool write(std::wstring const& path) const;

private:
    mutable std::mutex lock;
    nlohmann::json document;
};

} // namespace standin
