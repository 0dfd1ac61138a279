/*
 * Runs installer::start_installer with two fake steps in place of the real wizard and the elevated
 * relaunch, and checks which step ran, with what arguments, and what exit code came back. The
 * fakes are plain functions, so they share state through namespace variables: the answer variables
 * steer them and the record of calls shows what reached them. The fixture resets all of these
 * before each test. Only the failing-wizard test opens a real window, a message box that a second
 * thread reads and closes while the main thread is blocked in it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "installer/win/startup.h"
#include "lxsdk/filesystem/files.h"

namespace {

// What the start-up asked of the fakes below.
struct calls {
    int wizard_runs = 0;
    int relaunches = 0;
    std::wstring program;
    std::wstring parameters;
};
calls seen;
bool relaunch_answer = true;
int wizard_answer = 0;
// Null lets the fake wizard return normally. A plain pointer suffices because the lambdas assigned
// to it capture nothing.
void (*wizard_failure)() = nullptr;

int fake_wizard() {
    // Counted before the failure can throw, so a run that fails is still recorded.
    ++seen.wizard_runs;
    if (wizard_failure)
        wizard_failure();
    return wizard_answer;
}

bool fake_relaunch(std::wstring const& program, wchar_t const* parameters) {
    ++seen.relaunches;
    seen.program = program;
    // A wstring cannot be built from a null pointer, so null is recorded as a visible word that a
    // comparison can report.
    seen.parameters = parameters ? parameters : L"(null)";
    return relaunch_answer;
}

constexpr installer::startup_steps fakes{fake_wizard, fake_relaunch};

class StartUp : public testing::Test {
protected:
    void SetUp() override {
        seen = {};
        relaunch_answer = true;
        wizard_answer = 0;
        wizard_failure = nullptr;
    }
};

TEST_F(StartUp, TheSwitchAnywhereOpensTheWizardElseTheProgramRelaunchesElevated) {
    struct row {
        wchar_t const* command_line;
        bool wizard;
        char const* why;
    };
    row const rows[] = {
        {L"/UAC", true, "the relaunched instance"},
        {L"x/UACy", true, "inside a longer word still counts"},
        {L"--lang de /UAC", true, "after other words"},
        {L"", false, "started by the user"},
        {nullptr, false, "no command line at all"},
        {L"/uac", false, "lower case does not count"},
        {L"/UA C", false, "the four characters must stand together"},
    };
    std::wstring const program = lxsdk::filesystem::get_program_path().native();
    for (row const& r : rows) {
        SCOPED_TRACE(r.why);
        // The counts are compared with exactly 0 or 1, so each row starts afresh; otherwise the
        // second row would see wizard_runs at 2.
        seen = {};
        EXPECT_EQ(installer::start_installer(r.command_line, fakes), 0);
        EXPECT_EQ(seen.wizard_runs, r.wizard ? 1 : 0);
        EXPECT_EQ(seen.relaunches, r.wizard ? 0 : 1);
        if (!r.wizard) {
            EXPECT_EQ(seen.program, program);
            EXPECT_EQ(seen.parameters, L"/UAC");
        }
    }
}

TEST_F(StartUp, ADeclinedRelaunchEndsWithOneAndNoWizard) {
    relaunch_answer = false;
    EXPECT_EQ(installer::start_installer(L"", fakes), 1);
    EXPECT_EQ(seen.relaunches, 1);
    EXPECT_EQ(seen.wizard_runs, 0);
}

// A wizard that failed has told the user already; its code is the program's.
TEST_F(StartUp, TheWizardsExitCodeIsTheProgramsOwn) {
    wizard_answer = 1;
    EXPECT_EQ(installer::start_installer(L"/UAC", fakes), 1);
    EXPECT_EQ(seen.wizard_runs, 1);
}

// Answers the failure's message box once it shows, and keeps its text.
class message_box_answer {
public:
    message_box_answer() {
        // This program's windows are on a desktop of its own, set for its main thread.
        HDESK const desktop = GetThreadDesktop(GetCurrentThreadId());
        // FindWindowW searches only the calling thread's desktop, so the watcher joins the one
        // captured on the constructing thread before it looks.
        watcher = std::thread([this, desktop] {
            SetThreadDesktop(desktop);
            auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < give_up) {
                HWND const box = FindWindowW(L"#32770", L"Quorvel for After Effects Installer");
                if (box) {
                    wchar_t buffer[1000] = {};
                    // A message box's text is its static control of id 0xFFFF.
                    GetDlgItemTextW(box, 0xFFFF, buffer, 1000);
                    text = buffer;
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    // Destroying a joinable thread ends the process, so a test that never asked for the text still
    // waits here, up to the 20 second limit if no box shows.
    ~message_box_answer() {
        if (watcher.joinable())
            watcher.join();
    }
    std::wstring const& shown_text() {
        // After the join the watcher's write to the text is complete, so no lock is needed; the
        // text is empty if no box appeared in time.
        watcher.join();
        return text;
    }

private:
    std::wstring text;
    std::thread watcher;
};

TEST_F(StartUp, AFailingWizardShowsTheReasonAndEndsNonZero) {
    struct row {
        void (*failure)();
        wchar_t const* shown;
        char const* why;
    };
    row const rows[] = {
        {[] { throw std::runtime_error("the package resource is missing"); },
         L"the package resource is missing", "a standard exception names its reason"},
        {[] { throw 7; }, L"an unknown error.", "anything else is still reported"},
    };
    for (row const& r : rows) {
        SCOPED_TRACE(r.why);
        wizard_failure = r.failure;
        // Built before the call below, which blocks until the box is answered, and once per row
        // because a watcher answers a single box.
        message_box_answer answer;
        EXPECT_EQ(installer::start_installer(L"/UAC", fakes), 1);
        EXPECT_NE(answer.shown_text().find(r.shown), std::wstring::npos) << answer.shown_text();
    }
}

} // namespace
