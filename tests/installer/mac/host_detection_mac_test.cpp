#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/installer/mac/mac_fixture.h"

namespace mac_installer_testing {
namespace {

// An installed application, "<name>/<name>.app" under the fixture root; a null signature
// gives it no Info.plist at all.
struct application {
    char const* name;
    char const* signature;
    char const* version;
};

// The path of a slot, "<root>" standing for the fixture root.
struct found_slot {
    std::size_t slot;
    std::string folder;
};

class HostDetection : public MacInstallerTest {
protected:
    // The applications the system names for project files, in this order.
    void install_applications(std::vector<application> const& applications) {
        std::string listed;
        for (application const& app : applications) {
            file_path const bundle = root / (std::string(app.name) + "/" + app.name + ".app");
            make_folders(bundle.append(file_path("Contents")));
            if (app.signature)
                write_file(bundle.append(file_path("Contents/Info.plist")),
                           property_list(text_entry("CFBundleSignature", app.signature) +
                                         text_entry("CFBundleVersion", app.version)));
            listed += (listed.empty() ? "" : ":") + bundle.native();
        }
        applications_listed.emplace(installer::stand_in::applications_variable, listed.c_str());
    }

    slot_paths expected(std::vector<found_slot> const& found) const {
        slot_paths paths;
        for (found_slot const& slot : found) {
            std::string folder = slot.folder;
            if (folder.starts_with("<root>"))
                folder.replace(0, 6, root.path().native());
            paths[slot.slot] = file_path(folder);
        }
        return paths;
    }

    std::optional<scoped_environment> applications_listed;
};

TEST_F(HostDetection, FindsEachHostsPluginFolderByItsBundleAndTheListOfPaths) {
    struct detection_case {
        char const* name;
        std::vector<application> applications;
        // The body of the hosts' list of plug-in folders; none when null.
        char const* listed;
        std::vector<found_slot> found;
    };
    std::string const listed_13_5 = "<key>13.5</key><dict>" +
                                    text_entry("PluginInstallPath", "C:\\Hosts\\AE\\Plug-ins") +
                                    "</dict>\n";
    std::string const listed_others =
        listed_13_5 + "<key>13.8</key><dict>" +
        text_entry("PluginInstallPath", "/Applications/AE 2015.3/Plug-ins") + "</dict>\n" +
        "<key>12</key><dict>" + text_entry("PluginInstallPath", "/ignored") + "</dict>\n" +
        "<key>13.5.1</key><dict>" + text_entry("PluginInstallPath", "/ignored too") + "</dict>\n";
    std::string const listed_odd_shapes = text_entry("13.5", "/not a dictionary") +
                                          "<key>13.8</key><dict>" +
                                          text_entry("InstallPath", "/another entry") + "</dict>\n";
    detection_case const cases[] = {
        {"13.5.1 and 13.0.2 fill their slots",
         {{"AE 2015", "FXTC", "13.5.1"}, {"AE 2014", "FXTC", "13.0.2"}},
         nullptr,
         {{7, "<root>/AE 2015/Plug-ins"}, {6, "<root>/AE 2014/Plug-ins"}}},
        {"each prefix in its slot, other versions nowhere",
         {{"A", "FXTC", "10.0.1"},
          {"B", "FXTC", "10.5"},
          {"C", "FXTC", "11.0.2"},
          {"D", "FXTC", "12.2.1"},
          {"E", "FXTC", "13.8.0"},
          {"F", "FXTC", "14.0"},
          {"G", "FXTC", "9.0"}},
         nullptr,
         {{2, "<root>/A/Plug-ins"},
          {3, "<root>/B/Plug-ins"},
          {4, "<root>/C/Plug-ins"},
          {5, "<root>/D/Plug-ins"},
          {8, "<root>/E/Plug-ins"}}},
        {"a foreign signature or no Info.plist is no host",
         {{"Other", "XXXX", "13.5.1"}, {"Bare", nullptr, nullptr}},
         nullptr,
         {}},
        {"a later application replaces an earlier one of its slot",
         {{"First", "FXTC", "12.0"}, {"Second", "FXTC", "12.1"}},
         nullptr,
         {{5, "<root>/Second/Plug-ins"}}},
        {"the list overrides 13.5 and 13.8 with '\\' turned into '/'",
         {{"AE 2015", "FXTC", "13.5.1"}},
         listed_others.c_str(),
         {{7, "C:/Hosts/AE/Plug-ins"}, {8, "/Applications/AE 2015.3/Plug-ins"}}},
        {"entries of other shapes in the list are ignored",
         {{"AE 2015", "FXTC", "13.5.1"}},
         listed_odd_shapes.c_str(),
         {{7, "<root>/AE 2015/Plug-ins"}}},
        {"no application: the list is not read", {}, listed_13_5.c_str(), {}},
        {"no application and no list", {}, nullptr, {}},
    };
    for (detection_case const& test : cases) {
        SCOPED_TRACE(test.name);
        install_applications(test.applications);
        file_path const listed = root / "paths.plist";
        std::filesystem::remove(std_path(listed));
        if (test.listed)
            write_file(listed, property_list(test.listed));

        EXPECT_EQ(system.get_plugin_paths(), expected(test.found));
    }
}

TEST_F(HostDetection, APayloadWithoutTheProbeFileFindsNothing) {
    install_applications({{"AE 2015", "FXTC", "13.5.1"}});
    write_file(root / "paths.plist",
               property_list("<key>13.8</key><dict>" + text_entry("PluginInstallPath", "/x") +
                             "</dict>\n"));
    std::filesystem::remove(std_path(payload("AEFile.aep")));

    EXPECT_EQ(system.get_plugin_paths(), slot_paths{});
}

} // namespace
} // namespace mac_installer_testing
