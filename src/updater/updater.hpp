#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "updater/install_commands.hpp"
#include "updater/package.hpp"
#include "updater/version.hpp"

namespace tembu::updater {

struct UpdaterSettings {
    std::string product_name;
    Version current_version;
    std::vector<std::string> endpoints;  // templates in URL form
    std::string public_key;              // Base64 of a minisign public-key file
    std::string target;                  // "linux", "windows"
    std::string arch;                    // "x86_64", "i686"
    std::string user_agent;
    InstallMode mode = InstallMode::passive;
    std::vector<std::string> extra_installer_arguments;
};

// What the flow needs from the shell. Called on a worker thread.
class UpdaterHost {
public:
    virtual ~UpdaterHost() = default;
    // To every window.
    virtual void emit(const std::string& event, nlohmann::json payload) = 0;
    // A native Yes/No box over the first window; blocks until the user answers.
    virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;
    // True once the shell is ending: a download then stops.
    virtual bool stopping() = 0;
    virtual std::filesystem::path temp_folder() = 0;
    // Starts the installer; on success the shell is ending.
    virtual Result<void> install(const Installer& installer, bool with_elevated_task) = 0;
};

// Check, ask, download, verify and install; every failure becomes an "ERROR" status.
void run_update_flow(const UpdaterSettings& settings, UpdaterHost& host);

// The question's title and text.
std::string question_title(const std::string& product_name);
std::string question_text(const std::string& product_name, const Version& offered, const Version& running,
                          const std::optional<std::string>& notes);

}  // namespace tembu::updater
