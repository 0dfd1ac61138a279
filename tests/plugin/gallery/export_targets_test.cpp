// Where the gallery's export writes: never over a source, never two images under one name,
// and through a temporary that replaces the target only once it is whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/filesystem/file_info.h"
#include "lxsdk/filesystem/file_path.h"
#include "plugin/gallery/export_targets.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::read_file;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::filesystem::testing::write_file;

namespace {

// Paths written with '/' in the tests, in the platform's form.
file_path at(std::string const& text) {
    return file_path(text);
}

// Turns paths into strings so that a comparison is exact, including case, and a failure prints
// readable names.
std::vector<std::string> names_of(std::vector<file_path> const& paths) {
    std::vector<std::string> names;
    for (file_path const& p : paths)
        names.push_back(p.to_string());
    return names;
}

// Two paths count as the same file when their keys are equal. The last two rows must differ, so a
// key that dropped the extension or the folder would fail too.
TEST(ExportTargets, PathsCompareNormalisedAndWithoutCase) {
    struct row {
        std::string a, b;
        bool same;
        char const* reason;
    };
    std::vector<row> const rows{
        {"/caps/Shot.PNG", "/caps/shot.png", true, "case is folded"},
        {"/caps//shot.png", "/caps/shot.png", true, "a repeated separator"},
        {"/caps/./shot.png", "/caps/shot.png", true, "a . step"},
        {"/caps/sub/../shot.png", "/caps/shot.png", true, "a .. step"},
        {"/caps/", "/caps", true, "a trailing separator"},
        {"/caps/shot.png", "/caps/shot.jpg", false, "another extension"},
        {"/caps/shot.png", "/other/shot.png", false, "another folder"},
    };
    for (row const& r : rows)
        EXPECT_EQ(export_targets::comparison_key(at(r.a)) ==
                      export_targets::comparison_key(at(r.b)),
                  r.same)
            << r.reason;
}

// With format 0 the extension decides: .png gives 1 and .jpg gives 2 in any case, while .jpeg and
// no extension give 0. With format 1 or 2 the extension has no say, so "/out/x.jpg" with format 1
// gives 1.
TEST(ExportTargets, OneImageIsEncodedByTheChosenExtensionInAnyCase) {
    struct row {
        char const* chosen;
        int format;
        int encoding;
    };
    for (row const& r : {row{"/out/x.PNG", 0, 1}, row{"/out/x.png", 0, 1}, row{"/out/y.Jpg", 0, 2},
                         row{"/out/y.jpg", 0, 2}, row{"/out/z.jpeg", 0, 0}, row{"/out/bare", 0, 0},
                         row{"/out/x.jpg", 1, 1}, row{"/out/x.png", 2, 2}})
        EXPECT_EQ(export_targets::encoding_for(at(r.chosen), r.format), r.encoding) << r.chosen;
}

// Targets come back in the order of the sources, and a name that is taken gets a number starting
// at 2. In the last row both sources want "/CAPS/a.png", which is the source "/caps/a.png" once
// case is ignored. The first therefore becomes "a (2).png", and the second, finding that name
// given out as well, becomes "a (3).png".
TEST(ExportTargets, EachSourceGetsANameOfItsOwnThatIsNoSource) {
    struct row {
        std::vector<std::string> sources;
        std::string folder;
        int format;
        std::vector<std::string> targets;
        char const* reason;
    };
    std::vector<row> const rows{
        {{"/caps/a.png", "/caps/b.jpg"}, "/out", 0, {"/out/a.png", "/out/b.jpg"}, "names kept"},
        {{"/caps/a.png", "/caps/b.jpg"}, "/out", 1, {"/out/a.png", "/out/b.png"}, "PNG names"},
        {{"/caps/a.png"}, "/out", 2, {"/out/a.jpg"}, "a JPEG name"},
        {{"/caps/a.png", "/caps/a.jpg"},
         "/out",
         1,
         {"/out/a.png", "/out/a (2).png"},
         "two images meeting under one name"},
        {{"/caps/a.png", "/caps/b.png"},
         "/caps",
         0,
         {"/caps/a (2).png", "/caps/b (2).png"},
         "into their own folder: never over a source"},
        {{"/caps/a.png", "/caps/a.jpg"},
         "/CAPS/",
         1,
         {"/CAPS/a (2).png", "/CAPS/a (3).png"},
         "the same folder in another case, converted"},
    };
    for (row const& r : rows) {
        std::vector<file_path> sources;
        for (std::string const& s : r.sources)
            sources.push_back(at(s));
        // The expected names take the same way through file_path as the real ones, so separators
        // have the platform's form on both sides.
        std::vector<std::string> expected;
        for (std::string const& t : r.targets)
            expected.push_back(at(t).to_string());
        EXPECT_EQ(names_of(export_targets::folder_targets(sources, at(r.folder), r.format)),
                  expected)
            << r.reason;
    }
}

// The writer gets the path of the temporary and reports whether it succeeded. Its result decides
// whether the temporary replaces the target or is removed, and in both cases the file already
// standing at "shot.png.part" has to keep its content.
TEST(ExportTargets, WritesThroughATemporaryAndLeavesTheTargetWhenWritingFails) {
    temp_folder folder;
    file_path const target = folder / "shot.png";
    write_file(target, "old");
    // A stranger's file at the first temporary's name is left alone.
    write_file(folder / "shot.png.part", "someone else's");

    // Holds the path the writer was given, so its removal can be checked without assuming how the
    // temporary is named.
    file_path used;
    EXPECT_FALSE(export_targets::write_through_temporary(target, [&](file_path const& temporary) {
        used = temporary;
        // Leaves a partly written temporary before reporting failure: neither these bytes nor the
        // file may remain.
        write_file(temporary, "half");
        return false;
    }));
    EXPECT_EQ(read_file(target), "old");
    EXPECT_FALSE(lxsdk::filesystem::file_info(used).exists) << "the temporary is gone";
    EXPECT_EQ(read_file(folder / "shot.png.part"), "someone else's");

    // The same target again after the failed attempt, which must leave nothing behind that hinders
    // this one.
    EXPECT_TRUE(export_targets::write_through_temporary(target, [](file_path const& temporary) {
        write_file(temporary, "new");
        return true;
    }));
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(read_file(folder / "shot.png.part"), "someone else's");

    // Where no temporary can be made the writer is never called and the export fails.
    bool called = false;
    // The assignment in the writer both records the call and returns true, so a writer that did
    // run would report success and both checks would fail.
    EXPECT_FALSE(export_targets::write_through_temporary(
        (folder / "missing").append("shot.png"), [&](file_path const&) { return called = true; }));
    EXPECT_FALSE(called);
}

} // namespace
