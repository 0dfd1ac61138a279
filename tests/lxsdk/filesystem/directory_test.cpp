/*
 * Lists one small tree with and without recursion and checks what is found in each folder and in
 * which order the folders are gone through. The list helper turns the directory range into plain
 * records with '/' separators, so one set of expected values serves every platform. The file
 * system is free to choose the order within a folder, so the tests sort or group the records
 * before comparing them, and the expected folder order is worked out from the listing itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lxsdk/filesystem/directory.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::directory;
using lxsdk::filesystem::file_path;
using namespace lxsdk::filesystem::testing;

namespace {

struct listed_entry {
    std::string path; // with '/' on every platform
    bool is_directory;
    friend bool operator==(listed_entry const&, listed_entry const&) = default;
    // Compares the path first and then the flag; std::sort and the std::set below depend on this
    // ordering.
    friend auto operator<=>(listed_entry const&, listed_entry const&) = default;
};

std::vector<listed_entry> list(file_path const& folder, bool recursive) {
    std::vector<listed_entry> entries;
    for (auto const& entry : directory(folder, recursive)) {
        std::string text = entry.path.to_string();
        // The names made in these tests hold no backslash, so this changes separators and nothing
        // else.
        std::replace(text.begin(), text.end(), '\\', '/');
        entries.push_back({text, entry.is_directory});
    }
    return entries;
}

// Gives the text before the last '/': "s1/n/z" gives "s1/n", while a top-level "f" gives the empty
// string, which stands for the listed folder itself.
std::string parent_of(std::string const& path) {
    auto const last = path.rfind('/');
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

// The folders whose entries the listing shows, in the order they come, each once.
std::vector<std::string> folder_order(std::vector<listed_entry> const& entries) {
    std::vector<std::string> order;
    for (auto const& entry : entries) {
        std::string const parent = parent_of(entry.path);
        // Only neighbouring parents are merged. A folder whose entries came in two separate runs
        // would show up twice, and the order check would fail.
        if (order.empty() || order.back() != parent)
            order.push_back(parent);
    }
    return order;
}

// Two sibling folders, one of them with a folder of its own, are the least that can tell the
// last-found-first order from others.
void make_tree(temp_folder const& temp) {
    write_file(temp / "f", "x");
    std::filesystem::create_directories(std_path(temp / "s1/n"));
    std::filesystem::create_directories(std_path(temp / "s2"));
    write_file(temp / "s1/x", "x");
    write_file(temp / "s1/n/z", "x");
    write_file(temp / "s2/y", "x");
}

TEST(Directory, ListsOneFolderWithItsDotEntries) {
    temp_folder temp;
    make_tree(temp);
    auto entries = list(temp.path(), false);
    std::sort(entries.begin(), entries.end());
    std::vector<listed_entry> const expected = {
        {".", true}, {"..", true}, {"f", false}, {"s1", true}, {"s2", true},
    };
    EXPECT_EQ(entries, expected);
}

TEST(Directory, RecursiveListingGoesThroughTheLastFoundSubfolderFirst) {
    temp_folder temp;
    make_tree(temp);
    auto const entries = list(temp.path(), true);

    std::map<std::string, std::set<listed_entry>> by_folder;
    for (auto const& entry : entries)
        by_folder[parent_of(entry.path)].insert(entry);
    std::map<std::string, std::set<listed_entry>> const expected_contents = {
        {"", {{".", true}, {"..", true}, {"f", false}, {"s1", true}, {"s2", true}}},
        {"s1", {{"s1/.", true}, {"s1/..", true}, {"s1/x", false}, {"s1/n", true}}},
        {"s1/n", {{"s1/n/.", true}, {"s1/n/..", true}, {"s1/n/z", false}}},
        {"s2", {{"s2/.", true}, {"s2/..", true}, {"s2/y", false}}},
    };
    EXPECT_EQ(by_folder, expected_contents);

    // The file system decides which of s1 and s2 comes first; the one found last is
    // listed first, and s1/n, found while listing s1, right after s1.
    auto const s1 = std::find(entries.begin(), entries.end(), listed_entry{"s1", true});
    auto const s2 = std::find(entries.begin(), entries.end(), listed_entry{"s2", true});
    // Positions in the vector tell which sibling was found first. If s1 came before s2, then s2
    // was found last and its contents come straight after the top level.
    std::vector<std::string> const expected_order =
        s1 < s2 ? std::vector<std::string>{"", "s2", "s1", "s1/n"}
                : std::vector<std::string>{"", "s1", "s1/n", "s2"};
    EXPECT_EQ(folder_order(entries), expected_order);
}

TEST(Directory, WhatCannotBeListedIsTheEnd) {
    temp_folder temp;
    write_file(temp / "file", "x");
    // Neither a missing path nor a regular file throws; both give a range whose begin already
    // equals its end.
    for (char const* name : {"missing", "file"}) {
        directory const listed(temp / name, true);
        EXPECT_TRUE(listed.begin() == listed.end()) << name;
    }
}

} // namespace
