/*
 * Tests install_on_windows through RecordingSystem, a WindowsSystem stub that logs each action as
 * a line of text and answers from configurable fields instead of touching the machine. request_for
 * builds one fixed request, so expected command lines can be written out in full. The suites check
 * the exact launch command for each installer kind and mode, the fallbacks when SYSTEMROOT is
 * unset or launching fails, and each branch of the elevated-task path. That path queries the task,
 * moves the package into the temp folder, runs the task, and falls back to opening the package
 * directly.
 */
#include "updater/windows_install.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tembu::updater {
namespace {

// Records each action as one line of text and answers as configured.
class RecordingSystem final : public WindowsSystem {
public:
    std::vector<std::string> calls;
    std::map<std::string, int> schtasks_exit_codes;  // by verb ("/QUERY", "/RUN"); absent: cannot start
    bool move_fails = false;
    std::optional<std::string> system_root = "C:\\Windows";
    std::optional<std::string> open_failure;

    // The answer is looked up by the first argument, the schtasks verb; an unlisted verb returns
    // nullopt, which stands for a program that could not be started. arguments.at(0) throws on an
    // empty argument list.
    std::optional<int> run_and_wait(const std::string& program, const std::vector<std::string>& arguments) override {
        std::string line = "run " + program;
        for (const auto& argument : arguments) line += " [" + argument + "]";
        calls.push_back(line);
        const auto found = schtasks_exit_codes.find(arguments.at(0));
        return found == schtasks_exit_codes.end() ? std::nullopt : std::optional<int>(found->second);
    }
    // With move_fails set, the move is still logged before the error is returned, so the expected
    // calls include it.
    Result<void> move_file(const std::filesystem::path& from, const std::filesystem::path& to) override {
        calls.push_back("move " + from.string() + " -> " + to.string());
        if (move_fails) return make_error("access denied");
        return {};
    }
    // Returns the configured failure text unchanged, so tests can check that install_on_windows
    // passes it on as it is.
    Result<void> open_program(const Launch& launch) override {
        calls.push_back("open " + launch.program + " | " + launch.parameters);
        if (open_failure) return make_error(*open_failure);
        return {};
    }
    // Only SYSTEMROOT is answered; setting system_root to nullopt makes it look unset.
    std::optional<std::string> environment(const std::string& name) override {
        return name == "SYSTEMROOT" ? system_root : std::nullopt;
    }
    // A fixed temp folder makes the destination of the move predictable.
    std::filesystem::path temp_folder() override { return "/users/ada/temp"; }
};

// One startup argument contains a space to exercise quoting. The installer sits in a folder shaped
// like an unpack folder.
InstallRequest request_for(InstallerKind kind, InstallMode mode) {
    InstallRequest request;
    request.installer = {kind == InstallerKind::program ? "/dl/.tmpAb12Cd/setup.exe" : "/dl/.tmpAb12Cd/tembu.msi",
                         kind};
    request.running_program = "/apps/Tembu/Tembu.exe";
    request.startup_arguments = {"--minimized", "two words"};
    request.mode = mode;
    request.extra_arguments = {"/LOG=x.txt"};
    return request;
}

struct LaunchCase {
    InstallerKind kind;
    InstallMode mode;
    std::string call;
};

void PrintTo(const LaunchCase& c, std::ostream* out) {
    // Indexed by the enum's numeric value, so this array must follow InstallMode's declaration
    // order.
    constexpr const char* modes[] = {"basic_ui", "quiet", "passive"};
    *out << (c.kind == InstallerKind::program ? "program_" : "package_") << modes[static_cast<int>(c.mode)];
}

class LaunchesInstallers : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchesInstallers, with_the_exact_command_line) {
    RecordingSystem system;
    const auto installed = install_on_windows(system, request_for(GetParam().kind, GetParam().mode));
    ASSERT_TRUE(installed) << installed.error();
    // Exactly one call is expected, so launching without with_elevated_task never queries
    // schtasks.
    EXPECT_EQ(system.calls, std::vector<std::string>{GetParam().call});
}

// A package is opened through msiexec under SYSTEMROOT\System32 with its path in quotes. The
// startup arguments go into LAUNCHAPPARGS with inner quotes doubled, so "two words" becomes ""two
// words"". A program gets its mode flags, then /UPDATE /ARGS, then the arguments unquoted; extra
// arguments follow in both cases.
const std::string msiexec = R"(open C:\Windows\System32\msiexec.exe | /i "/dl/.tmpAb12Cd/tembu.msi" )";
const std::string msi_tail =
    R"( /promptrestart /LOG=x.txt AUTOLAUNCHAPP=True LAUNCHAPPARGS="--minimized ""two words""")";

INSTANTIATE_TEST_SUITE_P(
    KindsAndModes, LaunchesInstallers,
    testing::Values(
        LaunchCase{InstallerKind::program, InstallMode::basic_ui,
                   "open /dl/.tmpAb12Cd/setup.exe | /UPDATE /ARGS --minimized two words /LOG=x.txt"},
        LaunchCase{InstallerKind::program, InstallMode::quiet,
                   "open /dl/.tmpAb12Cd/setup.exe | /S /R /NS /UPDATE /ARGS --minimized two words /LOG=x.txt"},
        LaunchCase{InstallerKind::program, InstallMode::passive,
                   "open /dl/.tmpAb12Cd/setup.exe | /P /R /NS /UPDATE /ARGS --minimized two words /LOG=x.txt"},
        LaunchCase{InstallerKind::package, InstallMode::basic_ui, msiexec + "/qb+" + msi_tail},
        LaunchCase{InstallerKind::package, InstallMode::quiet, msiexec + "/quiet" + msi_tail},
        LaunchCase{InstallerKind::package, InstallMode::passive, msiexec + "/passive" + msi_tail}));

TEST(InstallOnWindows, uses_plain_msiexec_without_systemroot_and_no_arguments) {
    RecordingSystem system;
    system.system_root = std::nullopt;
    InstallRequest request = request_for(InstallerKind::package, InstallMode::quiet);
    request.startup_arguments.clear();
    request.extra_arguments.clear();

    ASSERT_TRUE(install_on_windows(system, request));
    // Without SYSTEMROOT, msiexec.exe is opened by bare name, and empty startup arguments still
    // produce LAUNCHAPPARGS="".
    EXPECT_EQ(system.calls, std::vector<std::string>{R"(open msiexec.exe | /i "/dl/.tmpAb12Cd/tembu.msi" /quiet )"
                                                     R"(/promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS="")"});
}

TEST(InstallOnWindows, passes_on_the_system_s_failure_to_start) {
    // For both installer kinds, the failure text from open_program is returned unchanged.
    for (const auto kind : {InstallerKind::program, InstallerKind::package}) {
        RecordingSystem system;
        system.open_failure = "The file is not a valid application.";
        const auto installed = install_on_windows(system, request_for(kind, InstallMode::passive));
        ASSERT_FALSE(installed);
        EXPECT_EQ(installed.error(), "The file is not a valid application.");
    }
}

const std::string query = "run schtasks [/QUERY] [/TN] [Update Tembu - Skip UAC]";
const std::string run = "run schtasks [/RUN] [/TN] [Update Tembu - Skip UAC]";
// The move target is the system temp folder with a fixed file name, independent of the package's
// own name.
const std::string move = "move /dl/.tmpAb12Cd/tembu.msi -> /users/ada/temp/Tembu.msi";
// These end at the mode flag because the "open" calls are compared by prefix.
const std::string open_original = R"(open C:\Windows\System32\msiexec.exe | /i "/dl/.tmpAb12Cd/tembu.msi" /passive)";
const std::string open_moved = R"(open C:\Windows\System32\msiexec.exe | /i "/users/ada/temp/Tembu.msi" /passive)";

struct ElevatedCase {
    std::string name;
    InstallerKind kind;
    bool with_elevated_task;
    std::map<std::string, int> exit_codes;
    bool move_fails;
    std::vector<std::string> calls;  // an "open" call is compared up to its mode flag
};

void PrintTo(const ElevatedCase& c, std::ostream* out) { *out << c.name; }

class UsesTheElevatedTask : public testing::TestWithParam<ElevatedCase> {};

TEST_P(UsesTheElevatedTask, only_when_it_takes_over) {
    RecordingSystem system;
    system.schtasks_exit_codes = GetParam().exit_codes;
    system.move_fails = GetParam().move_fails;
    InstallRequest request = request_for(GetParam().kind, InstallMode::passive);
    request.with_elevated_task = GetParam().with_elevated_task;

    // Every branch must end in success; only the sequence of calls differs.
    ASSERT_TRUE(install_on_windows(system, request));
    ASSERT_EQ(system.calls.size(), GetParam().calls.size()) << testing::PrintToString(system.calls);
    // starts_with lets an expected "open" entry stop at its mode flag while the recorded call
    // carries the full tail.
    for (std::size_t i = 0; i < system.calls.size(); ++i)
        EXPECT_TRUE(system.calls[i].starts_with(GetParam().calls[i])) << system.calls[i];
}

// The task is used only when requested, only for packages, and only after /QUERY exits 0. A /QUERY
// that fails or cannot start leads to opening the original package without a move. A failed move
// also opens the original. If /RUN fails or cannot start, the already moved copy is opened. A
// program installer never touches schtasks.
INSTANTIATE_TEST_SUITE_P(
    Branches, UsesTheElevatedTask,
    testing::Values(
        ElevatedCase{
            "task_runs", InstallerKind::package, true, {{"/QUERY", 0}, {"/RUN", 0}}, false, {query, move, run}},
        ElevatedCase{"no_task", InstallerKind::package, true, {{"/QUERY", 1}}, false, {query, open_original}},
        ElevatedCase{"schtasks_missing", InstallerKind::package, true, {}, false, {query, open_original}},
        ElevatedCase{"move_fails",
                     InstallerKind::package,
                     true,
                     {{"/QUERY", 0}, {"/RUN", 0}},
                     true,
                     {query, move, open_original}},
        ElevatedCase{"run_fails",
                     InstallerKind::package,
                     true,
                     {{"/QUERY", 0}, {"/RUN", 1}},
                     false,
                     {query, move, run, open_moved}},
        ElevatedCase{
            "run_cannot_start", InstallerKind::package, true, {{"/QUERY", 0}}, false, {query, move, run, open_moved}},
        ElevatedCase{"not_asked", InstallerKind::package, false, {{"/QUERY", 0}, {"/RUN", 0}}, false, {open_original}},
        ElevatedCase{"program_installer",
                     InstallerKind::program,
                     true,
                     {{"/QUERY", 0}, {"/RUN", 0}},
                     false,
                     {"open /dl/.tmpAb12Cd/setup.exe | /P /R /NS /UPDATE"}}));

}  // namespace
}  // namespace tembu::updater
