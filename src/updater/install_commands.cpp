/*
 * Builds the command lines that start a downloaded Windows installer. An installer program gets
 * mode flags, "/UPDATE", "/ARGS" and the arguments as given. An installer package runs through
 * msiexec, with the start-up arguments escaped into one LAUNCHAPPARGS value. Every function
 * depends only on its inputs.
 */
#include "updater/install_commands.hpp"

namespace tembu::updater {
namespace {

std::vector<std::string> installer_program_flags(InstallMode mode) {
    switch (mode) {
    case InstallMode::basic_ui: return {};
    case InstallMode::quiet: return {"/S", "/R", "/NS"};
    case InstallMode::passive: return {"/P", "/R", "/NS"};
    }
    // Only a value outside the named modes gets here, and it adds no flags.
    return {};
}

std::string installer_package_flag(InstallMode mode) {
    switch (mode) {
    case InstallMode::basic_ui: return "/qb+";
    case InstallMode::quiet: return "/quiet";
    case InstallMode::passive: return "/passive";
    }
    return {};
}

void append(std::vector<std::string>& to, const std::vector<std::string>& items) {
    to.insert(to.end(), items.begin(), items.end());
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    // Joins with single spaces and no leading space: {"/S", "/R"} gives "/S /R".
    for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

void replace_quotes(std::string& text) {
    // Each quote becomes four and the search resumes after them, so no inserted quote is doubled
    // again: a"b gives a""""b.
    for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 4))
        text.replace(at, 1, R"("""")");
}

}  // namespace

std::string escape_launch_argument(std::string_view argument) {
    if (argument.empty()) return R"("""")";
    // Words without a space or quote pass unchanged.
    if (argument.find_first_of(" \"") == std::string_view::npos) return std::string(argument);
    std::string text(argument);
    replace_quotes(text);
    const std::size_t equals = text.find('=');
    // An -x=value option keeps its name bare and only the value is wrapped: --dir=a b gives
    // --dir=""a b"", while a b gives ""a b"".
    if (text.front() == '-' && equals != std::string::npos)
        return text.substr(0, equals + 1) + R"("")" + text.substr(equals + 1) + R"("")";
    return R"("")" + text + R"("")";
}

std::vector<std::string> installer_program_arguments(InstallMode mode, const std::vector<std::string>& startup_arguments,
                                                     const std::vector<std::string>& extra_arguments) {
    std::vector<std::string> parameters = installer_program_flags(mode);
    parameters.insert(parameters.end(), {"/UPDATE", "/ARGS"});
    append(parameters, startup_arguments);
    append(parameters, extra_arguments);
    return parameters;
}

Launch installer_program_launch(const std::string& installer_path, InstallMode mode,
                                const std::vector<std::string>& startup_arguments,
                                const std::vector<std::string>& extra_arguments) {
    return {installer_path, joined(installer_program_arguments(mode, startup_arguments, extra_arguments))};
}

Launch installer_package_launch(const std::optional<std::string>& system_root, const std::string& package_path,
                                InstallMode mode, const std::vector<std::string>& startup_arguments,
                                const std::vector<std::string>& extra_arguments) {
    std::vector<std::string> escaped;
    // Only start-up arguments are escaped; extra arguments enter the command line unchanged.
    for (const auto& argument : startup_arguments) escaped.push_back(escape_launch_argument(argument));

    std::vector<std::string> parameters{"/i", "\"" + package_path + "\"", installer_package_flag(mode),
                                        "/promptrestart"};
    append(parameters, extra_arguments);
    parameters.push_back("AUTOLAUNCHAPP=True");
    parameters.push_back("LAUNCHAPPARGS=\"" + joined(escaped) + "\"");
    return {system_root ? *system_root + "\\System32\\msiexec.exe" : "msiexec.exe", joined(parameters)};
}

std::string elevated_task_name(std::string_view program_file_name) {
    std::string name(program_file_name);
    // The search restarts at the erased spot because the rest shifts left; tool.exe gives "Update
    // tool - Skip UAC".
    for (std::size_t at = name.find(".exe"); at != std::string::npos; at = name.find(".exe", at)) name.erase(at, 4);
    return "Update " + name + " - Skip UAC";
}

}  // namespace tembu::updater
