/*
 * Checks three helpers against fixed expected strings: escape_launch_argument,
 * installer_package_launch, which joins escaped startup arguments into an msiexec-style parameter
 * line, and elevated_task_name. The escaping table shows when an argument is quoted and how quotes
 * inside it multiply.
 */
#include "updater/install_commands.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace tembu::updater {
namespace {

struct EscapeCase {
    std::string_view argument;
    std::string_view escaped;
};

// Prints the argument as a quoted, escaped C++ string, so tabs and quotes show up in test names.
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.argument)); }

class EscapesLaunchArguments : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapesLaunchArguments, for_launchappargs) {
    EXPECT_EQ(escape_launch_argument(GetParam().argument), GetParam().escaped);
}

// Plain words and tabs pass unchanged. An argument with a space or quote, or an empty one, is
// wrapped in doubled quotes, and each inner quote becomes four. A leading dash option up to its =
// stays outside the wrap, as in --x=y z. Without an =, as in -n z, or without a leading dash, as
// in x=y z, the whole argument is wrapped. A lone quote becomes eight quotes: two, four, two.
INSTANTIATE_TEST_SUITE_P(Arguments, EscapesLaunchArguments,
                         testing::Values(EscapeCase{"", R"("""")"}, EscapeCase{"a", "a"},
                                         EscapeCase{"--flag=value", "--flag=value"},
                                         EscapeCase{R"(b"c)", R"(""b""""c"")"}, EscapeCase{"--x=y z", R"(--x=""y z"")"},
                                         EscapeCase{"two words", R"(""two words"")"}, EscapeCase{R"(")", R"("""""""")"},
                                         EscapeCase{R"(-o="q" r=s)", R"(-o=""""""q"""" r=s"")"},
                                         EscapeCase{"x=y z", R"(""x=y z"")"}, EscapeCase{"-n z", R"(""-n z"")"},
                                         EscapeCase{"tab\tonly", "tab\tonly"}));

// passive yields /passive /promptrestart. The whole LAUNCHAPPARGS value is wrapped in one plain
// pair of quotes, with the escaped arguments joined by single spaces. The empty last argument
// contributes four quotes before the closing one.
TEST(InstallerPackageLaunch, joins_escaped_startup_arguments_into_launchappargs) {
    const Launch launch = installer_package_launch("C:\\Windows", "C:\\T\\p.msi", InstallMode::passive,
                                                   {"a", R"(b"c)", "--x=y z", ""}, {});
    EXPECT_EQ(launch.parameters, R"(/i "C:\T\p.msi" /passive /promptrestart AUTOLAUNCHAPP=True )"
                                 R"(LAUNCHAPPARGS="a ""b""""c"" --x=""y z"" """"")");
}

struct TaskCase {
    std::string_view program;
    std::string_view task;
};

void PrintTo(const TaskCase& c, std::ostream* out) { *out << c.program; }

class NamesElevatedTasks : public testing::TestWithParam<TaskCase> {};

TEST_P(NamesElevatedTasks, after_the_program_without_exe) {
    EXPECT_EQ(elevated_task_name(GetParam().program), GetParam().task);
}

// Each lower-case .exe is removed in one left-to-right pass that is not repeated. In .e.exexe, the
// .exe at offset 2 goes and .exe is left behind. my.exe.app.exe loses both occurrences, and
// upper-case .EXE is kept.
INSTANTIATE_TEST_SUITE_P(Programs, NamesElevatedTasks,
                         testing::Values(TaskCase{"Tembu.exe", "Update Tembu - Skip UAC"},
                                         TaskCase{"tembu", "Update tembu - Skip UAC"},
                                         TaskCase{"my.exe.app.exe", "Update my.app - Skip UAC"},
                                         TaskCase{"Tembu.EXE", "Update Tembu.EXE - Skip UAC"},
                                         TaskCase{".e.exexe", "Update .exe - Skip UAC"}));

}  // namespace
}  // namespace tembu::updater
