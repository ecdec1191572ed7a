/*
 * Creates the shell and routes events between the platform, the bridge, the stores and the update
 * flow, with the shell itself acting as the bridge's host. start registers the app scheme, whose
 * handler turns URIs into asset bodies through the resolver. It then creates the main window and
 * may schedule update checks on the worker pool, after which run blocks in the platform event
 * loop. The label-keyed windows_ map is the shared state: create_window adds entries, on_destroyed
 * removes them, and the bridge reads it through find_window and window_labels. When the map
 * empties the loop quits, and run shuts the parts down in a fixed order.
 */
#include "app/shell.hpp"

#include <algorithm>
#include <thread>

#include "bridge/invoke_key.hpp"
#include "bridge/machine_id.hpp"

namespace tembu::app {

namespace {

// hardware_concurrency may report 0, which clamps to 2; a 16-core machine also gets only 4
// threads.
unsigned worker_count() { return std::clamp(std::thread::hardware_concurrency(), 2u, 4u); }

// BridgeConfig is brace-initialised by position, so the order of these arguments decides which
// string lands in which field.
bridge::BridgeConfig bridge_config(const AppSettings& settings, ShellSecrets secrets) {
    return {std::move(secrets.invoke_key),     std::move(secrets.listener_table), std::move(secrets.dispatch_function),
            std::move(secrets.reply_function), settings.app_origin(),            settings.product_name,
            settings.version};
}

}  // namespace

// The first failing step's error is returned as is, so no partial set of secrets is ever produced.
Result<ShellSecrets> make_shell_secrets() {
    auto key = bridge::make_invoke_key();
    if (!key) return make_error(key.error());
    auto table = bridge::make_hidden_name("__shell_listeners_");
    if (!table) return make_error(table.error());
    auto dispatch = bridge::make_hidden_name("__shell_dispatch_");
    if (!dispatch) return make_error(dispatch.error());
    auto reply = bridge::make_hidden_name("__shell_reply_");
    if (!reply) return make_error(reply.error());
    return ShellSecrets{key.value(), table.value(), dispatch.value(), reply.value()};
}

Shell::Shell(platform::Platform& platform, AppSettings settings, const assets::AssetTable& assets,
             ShellSecrets secrets, std::vector<std::string> startup_arguments)
    : platform_(platform),
      settings_(std::move(settings)),
      resolver_(assets, settings_.scheme),
      bridge_(*this, bridge_config(settings_, std::move(secrets))),
      stores_(platform.roaming_data_dir(),
              [this](const nlohmann::json& change) { bridge_.emit("store://change", std::nullopt, change); }),
      updates_(platform, bridge_, [this] { return question_owner(); }, std::move(startup_arguments)),
      pool_(worker_count()) {
    // Plugin commands are run by the bridge on the worker pool, so stores_.run executes off the
    // main thread.
    bridge_.add_plugin("store", [this](const std::string& command, const nlohmann::json& args) {
        return stores_.run(command, args);
    });
    // Sync commands are called directly inside the bridge's dispatch, not on the pool.
    bridge_.add_command("get_machine_id", bridge::machine_id_command(platform_));
}

Result<void> Shell::start() {
    // The resolver fails only when not even the start document exists or the table is corrupt;
    // that error is handed to the platform.
    platform_.register_app_scheme(settings_.scheme, [this](const std::string& uri) -> Result<platform::SchemeResponse> {
        auto asset = resolver_.resolve(uri);
        if (!asset) return make_error(asset.error());
        return platform::SchemeResponse{std::move(asset.value().body), std::move(asset.value().content_type)};
    });
    // A failed main window ends start before any update check is scheduled.
    if (auto created = create_window({main_window_options(settings_)}); !created) return created;
    return settings_.check_for_updates ? start_update_checks() : Result<void>();
}

// A compiled version that is not semantic makes start fail here, before any task is submitted.
Result<void> Shell::start_update_checks() {
    auto version = updater::parse_version(settings_.version);
    if (!version) return make_error("the version " + settings_.version + " is not a semantic version");
    updater::UpdaterSettings update{.product_name = settings_.product_name,
                                    .current_version = version.value(),
                                    .endpoints = {settings_.update_endpoint},
                                    .public_key = settings_.update_public_key,
                                    .target = settings_.update_target,
                                    .arch = settings_.update_arch,
                                    .user_agent = settings_.updater_user_agent(),
                                    .mode = updater::InstallMode::passive,
                                    .extra_installer_arguments = {}};
    // Each trigger submits its own task carrying a copy of the settings, so the flow runs on a
    // worker and the caller returns at once.
    auto check = [this, update] { pool_.submit([this, update] { updater::run_update_flow(update, updates_); }); };
    bridge_.on_event_to_shell("shell://update", check);
    check();
    return {};
}

int Shell::run() {
    platform_.run_event_loop();
    // Stopping updates first answers every open question with No, so a worker blocked in
    // ask_yes_no can return and pool_.stop can join it.
    updates_.stop();
    pool_.stop();  // commands already sent still reach the stores
    // Saved after the pool has drained, so store commands queued before exit are included in the
    // write.
    stores_.save_all();
    return 0;
}

// Update questions belong to the main window while it exists.
platform::Window* Shell::question_owner() {
    // Otherwise the window with the smallest label, since std::map orders its keys; null when none
    // is listed.
    if (platform::Window* main = find_window("main")) return main;
    return windows_.empty() ? nullptr : windows_.begin()->second;
}

platform::Window* Shell::find_window(const std::string& label) {
    auto found = windows_.find(label);
    return found == windows_.end() ? nullptr : found->second;
}

std::vector<std::string> Shell::window_labels() const {
    std::vector<std::string> labels;
    for (const auto& [label, window] : windows_) labels.push_back(label);
    return labels;
}

Result<void> Shell::create_window(const bridge::WindowRequest& request) {
    platform::WindowOptions options = request.options;
    // Entering the label before building the page script puts this window in its own window list;
    // until creation succeeds its entry is null, so find_window returns null for it.
    windows_[options.label] = nullptr;  // listed in its own page script
    options.page_script = bridge_.page_script_for(options.label);
    auto created = platform_.create_window(options, *this);
    // Removing the placeholder keeps a failed label out of every later window list.
    if (!created) {
        windows_.erase(options.label);
        return make_error(created.error());
    }
    windows_[options.label] = created.value();
    // Sends the new list to the other windows.
    bridge_.window_created(options.label);
    return {};
}

void Shell::on_page_message(const std::string& label, const std::string& page_url, const std::string& text) {
    bridge_.on_page_message(label, page_url, text);
}

bool Shell::on_close_requested(const std::string& label) {
    // Computed before the event is sent; the window stays open only when its page listens for its
    // own close request.
    const bool keep_open = bridge_.intercepts_close(label);
    bridge_.emit_to(label, "shell://close-requested", nullptr);
    return keep_open;
}

void Shell::on_destroyed(const std::string& label) {
    windows_.erase(label);
    bridge_.window_destroyed(label);
    // Emptying the map ends the event loop, which makes run return and save the stores.
    if (windows_.empty()) platform_.quit_event_loop();
}

void Shell::on_menu_item(const std::string& window_label, const std::string& item_id) {
    // Unknown item ids are ignored; both events carry an empty string as payload.
    if (item_id == "faq") bridge_.emit_to(window_label, "open-faq", "");
    if (item_id == "customer-care") bridge_.emit_to(window_label, "open-customer-care", "");
}

}  // namespace tembu::app
