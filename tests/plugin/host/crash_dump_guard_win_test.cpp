/*
 * Raises real processor faults under a crash_dump_guard and checks that they come back as C++
 * exceptions whose message names a dump file or says that none could be written. The fixture
 * points the dump folder below a temporary folder of its own and registers a handler that lets one
 * assembly function answer 7 when its fault was not translated. A test can thus tell a translated
 * fault, which throws, from one left alone. The last test follows a fault to the message box,
 * which a helper thread reads and closes.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "plugin/host/crash_dump_guard.h"
#include "plugin/host/error_box.h"
#include "tests/plugin/host/box_reader_win.h"

// A two-byte load with no unwind data, so that it is a leaf: the translator must step back
// to its caller. Returns what it read.
asm(R"(
    .text
    .globl crash_test_leaf_read
    .def crash_test_leaf_read; .scl 2; .type 32; .endef
crash_test_leaf_read:
    movl (%rcx), %eax
    ret
)");
// The C linkage makes the name match the assembly label. By the 64-bit Windows calling convention
// the address arrives in rcx and the result is returned in eax.
extern "C" int crash_test_leaf_read(int const* address);

namespace {

namespace fs = std::filesystem;

// The path of the dump follows directly after this text, so the tests cut the message at its
// length. sizeof counts the terminating null as well, hence the - 1 where it is used.
constexpr char compress_text[] =
    "Please compress the following file and contact support (support@lumivex.com):\n\n";
constexpr char not_written_text[] =
    "A crash dump could not be written. Please contact support (support@lumivex.com).";

// Stand-in for a fault the translator leaves alone: a handler behind it skips the leaf's
// load and makes it answer 7, where a translated fault would have thrown.
constexpr int skipped = 7;
LONG CALLBACK skip_leaf_read(EXCEPTION_POINTERS* info) {
    auto const leaf = reinterpret_cast<DWORD64>(&crash_test_leaf_read);
    // The load is the function's first instruction, so the faulting address equals that of the
    // function. Any other fault is passed on and not hidden by this handler.
    if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION ||
        info->ContextRecord->Rip != leaf)
        return EXCEPTION_CONTINUE_SEARCH;
    // The load is two bytes long, so this lands on the ret. Execution then resumes with 7 in the
    // register that carries the result.
    info->ContextRecord->Rip += 2;
    info->ContextRecord->Rax = skipped;
    return EXCEPTION_CONTINUE_EXECUTION;
}

// The pointer itself is volatile, so the compiler has to load it each time and cannot build on
// knowing that it is null. The same goes for the zero used as a divisor.
int* volatile null_pointer = nullptr;
volatile int zero = 0;

struct destroyed_flag {
    bool* flag;
    ~destroyed_flag() { *flag = true; }
};

// Kept out of line so that the fault happens in a frame of its own with a destructor to run. The
// flag is set only if unwinding really passes through this frame.
__attribute__((noinline)) void store_through_null(bool* destroyed) {
    destroyed_flag const owner{destroyed};
    *null_pointer = 1;
}

class crash_dump_guard_test : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // The process and thread ids keep tests that run side by side out of each other's folders.
        // What an earlier run with the same ids left behind is removed next.
        root = fs::path(temp) / ("quorvel-dumps-" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(GetCurrentThreadId()));
        fs::remove_all(root);
        // Neither the base nor any level below it exists yet.
        use_base(root / "base" / "deeper");
        // The 0 asks to be called after the vectored handlers that are already registered.
        skipper = AddVectoredExceptionHandler(0, skip_leaf_read);
    }

    void TearDown() override {
        RemoveVectoredExceptionHandler(skipper);
        set_crash_dump_base_folder(nullptr);
        // With an error code remove_all does not throw, so a file that cannot be deleted does not
        // fail the test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    void use_base(fs::path const& base) { set_crash_dump_base_folder(base.c_str()); }

    // A base below a regular file, where no folder can be made. Writing a dump takes
    // seconds under Wine; tests about the translation itself need none.
    void use_unwritable_base() {
        fs::create_directories(root);
        // The temporary stream closes at the end of the statement, so the file exists before the
        // base below it is set.
        std::ofstream(root / "a file") << "not a folder";
        use_base(root / "a file" / "below");
    }

    // Fixed to the base that SetUp chooses. It does not follow use_unwritable_base, so a test that
    // counts dumps does so before it switches.
    fs::path error_logs() const { return root / "base" / "deeper" / "Lumivex" / "Error Logs"; }

    std::vector<fs::path> dumps() const {
        std::vector<fs::path> found;
        // A folder that does not exist gives an empty range instead of an exception, so it counts
        // as no dumps.
        std::error_code ignored;
        for (auto const& entry : fs::directory_iterator(error_logs(), ignored))
            found.push_back(entry.path());
        return found;
    }

    // The message of the exception the guarded action threw; fails when none came.
    static std::string guarded_message(std::function<void()> const& action) {
        crash_dump_guard const guard;
        try {
            action();
        } catch (std::exception const& error) {
            return error.what();
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an empty text returned.
        ADD_FAILURE() << "the fault did not arrive as an exception";
        return {};
    }

    fs::path root;
    void* skipper = nullptr;
};

TEST_F(crash_dump_guard_test, AccessViolationWritesDumpAndThrowsItsPath) {
    bool destroyed = false;
    std::time_t const before = std::time(nullptr);
    std::string const message = guarded_message([&] { store_through_null(&destroyed); });
    std::time_t const after = std::time(nullptr);

    EXPECT_TRUE(destroyed) << "the faulting frame's destructors run on the way out";
    ASSERT_EQ(message.rfind(compress_text, 0), 0u) << message;
    fs::path const dump = fs::u8path(message.substr(sizeof compress_text - 1));
    EXPECT_EQ(dump.parent_path(), error_logs());
    ASSERT_TRUE(fs::is_regular_file(dump)) << dump;

    std::ifstream file(dump, std::ios::binary);
    char signature[4] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 4), "MDMP");

    // Quorvel_v1.0.23-YYYYMMDD-HHMMSS-<process>-<thread>.dmp at the local time of the fault.
    std::string const name = dump.filename().string();
    bool named = false;
    // The clock may pass to the next second between the two readings around the fault, so a name
    // for any second from before to after is accepted.
    for (std::time_t when = before; when <= after && !named; ++when) {
        std::tm local{};
        localtime_s(&local, &when);
        char expected[128];
        std::snprintf(expected, sizeof expected,
                      "Quorvel_v1.0.23-%04d%02d%02d-%02d%02d%02d-%lu-%lu.dmp", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                      GetCurrentProcessId(), GetCurrentThreadId());
        named = name == expected;
    }
    EXPECT_TRUE(named) << name;
}

TEST_F(crash_dump_guard_test, EveryKindOfProcessorFaultArrivesAsException) {
    struct fault_case {
        char const* what;
        std::function<void()> fault;
    };
    // The null call leaves an instruction pointer without any code behind it, so the caller has to
    // be found from the stack. The volatile variables keep the compiler from working out the call
    // or the division beforehand.
    fault_case const cases[] = {
        {"load in a leaf without unwind data", [] { crash_test_leaf_read(null_pointer); }},
        {"call through a null function pointer",
         [] {
             void (*volatile function)() = nullptr;
             function();
         }},
        {"integer division by zero",
         [] {
             volatile int result = 1 / zero;
             static_cast<void>(result);
         }},
        {"illegal instruction", [] { __builtin_trap(); }},
    };
    use_unwritable_base();
    for (auto const& c : cases)
        EXPECT_EQ(guarded_message(c.fault), not_written_text) << c.what;
}

TEST_F(crash_dump_guard_test, GuardStaysArmedAfterTranslatedFault) {
    use_unwritable_base();
    // One guard spans both rounds, unlike in guarded_message, which opens a new one for each
    // action. The second fault therefore shows that the first did not use the guard up.
    crash_dump_guard const guard;
    for (int round = 0; round < 2; ++round) {
        try {
            *null_pointer = round;
            ADD_FAILURE() << "round " << round << " was not translated";
        } catch (std::exception const& error) {
            EXPECT_STREQ(error.what(), not_written_text) << round;
        }
    }
}

TEST_F(crash_dump_guard_test, FaultsOutsideEveryGuardAreLeftAlone) {
    use_unwritable_base();
    EXPECT_EQ(crash_test_leaf_read(null_pointer), skipped) << "no guard yet";
    {
        // The inner guard opens and closes at once; its end must not disarm the outer one.
        crash_dump_guard const outer;
        { crash_dump_guard const inner; }
        EXPECT_THROW(crash_test_leaf_read(null_pointer), std::exception)
            << "the outer guard is still open";
        int other_thread = 0;
        // Were this fault translated, the exception would leave the thread's function and end the
        // process. The join comes before the result is read.
        std::thread([&] { other_thread = crash_test_leaf_read(null_pointer); }).join();
        EXPECT_EQ(other_thread, skipped) << "guards belong to their thread";
    }
    EXPECT_EQ(crash_test_leaf_read(null_pointer), skipped) << "every guard closed";
}

TEST_F(crash_dump_guard_test, FaultsThatOtherModulesHandleThemselvesReachTheirHandlers) {
    {
        crash_dump_guard const guard;
        // These system functions touch the address and catch the fault themselves to return TRUE.
        // A guard that stepped in first would throw through them. The address lies in the lowest
        // part of memory, which is not mapped.
        EXPECT_TRUE(IsBadReadPtr(reinterpret_cast<void const*>(0x10), 4));
        EXPECT_TRUE(IsBadWritePtr(reinterpret_cast<void*>(0x10), 4));
        EXPECT_FALSE(IsBadReadPtr(const_cast<int const*>(&zero), sizeof zero));
    }
    EXPECT_TRUE(dumps().empty()) << "no dump for a fault the system handled";

    use_unwritable_base();
    EXPECT_EQ(guarded_message([] { *null_pointer = 1; }), not_written_text)
        << "our own faults are still translated";
}

TEST_F(crash_dump_guard_test, LanguageExceptionsPassUnchanged) {
    crash_dump_guard const guard;
    try {
        // On Windows a C++ throw also travels through the system's exception dispatch, so the
        // guard has to let it pass with its type and text intact.
        throw std::invalid_argument("unable to display the file dialog box");
    } catch (std::invalid_argument const& error) {
        EXPECT_STREQ(error.what(), "unable to display the file dialog box");
    }
    EXPECT_TRUE(dumps().empty());
}

TEST_F(crash_dump_guard_test, UnwritableFolderIsReportedInsteadOfAFileName) {
    use_unwritable_base();
    EXPECT_EQ(guarded_message([] { *null_pointer = 1; }), not_written_text);
}

// What the host entry points do with a fault: the box shows the translator's message.
TEST_F(crash_dump_guard_test, FaultInGuardedEntryEndsInBoxNamingTheDump) {
    auto const entry = [] {
        crash_dump_guard const guard;
        try {
            *null_pointer = 1;
        } catch (std::exception const& error) {
            show_error(&error, nullptr);
        } catch (...) {
            show_error(nullptr, nullptr);
        }
    };
    // The box blocks this thread until the helper has pressed OK, which is why the reading has to
    // happen on another one.
    test_support::seen_box const seen = test_support::read_box_of(entry);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.caption, L"Quorvel exception");
    // Each character is widened singly, which is enough for plain ASCII; the - 1 drops the
    // terminating null.
    std::wstring const lead(std::begin(compress_text), std::end(compress_text) - 1);
    ASSERT_EQ(seen.text.rfind(lead, 0), 0u);
    fs::path const dump(seen.text.substr(lead.size()));
    EXPECT_EQ(dump.parent_path(), error_logs());
    EXPECT_TRUE(fs::is_regular_file(dump));
}

} // namespace
