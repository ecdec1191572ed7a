#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/settings.hpp"
#include "app/updates.hpp"
#include "app/worker_pool.hpp"
#include "assets/resolver.hpp"
#include "bridge/bridge.hpp"
#include "platform/platform.hpp"
#include "store/store_collection.hpp"

namespace tembu::app {

struct ShellSecrets {
    std::string invoke_key;
    std::string listener_table;
    std::string dispatch_function;
    std::string reply_function;
};

// Fresh secrets from the operating system's random source, once per process.
Result<ShellSecrets> make_shell_secrets();

// Owns the windows and wires the platform, the bridge, the asset protocol and
// the settings store together.
class Shell final : public platform::WindowObserver, public bridge::BridgeHost {
public:
    Shell(platform::Platform& platform, AppSettings settings, const assets::AssetTable& assets,
          ShellSecrets secrets, std::vector<std::string> startup_arguments = {});

    // Registers the asset protocol, creates the hidden main window and starts
    // the update check in the background.
    Result<void> start();
    // Runs until the last window is gone, then writes every open store.
    int run();

    // BridgeHost
    platform::Platform& platform() override { return platform_; }
    platform::Window* find_window(const std::string& label) override;
    std::vector<std::string> window_labels() const override;
    Result<void> create_window(const bridge::WindowRequest& request) override;
    void run_async(std::function<void()> task) override { pool_.submit(std::move(task)); }

    // WindowObserver
    void on_page_message(const std::string& label, const std::string& page_url, const std::string& text) override;
    bool on_close_requested(const std::string& label) override;
    void on_destroyed(const std::string& label) override;

    // Menu items of a window's native menu arrive here.
    void on_menu_item(const std::string& window_label, const std::string& item_id);

private:
    Result<void> start_update_checks();
    platform::Window* question_owner();

    platform::Platform& platform_;
    AppSettings settings_;
    assets::Resolver resolver_;
    bridge::Bridge bridge_;
    store::StoreCollection stores_;
    std::map<std::string, platform::Window*> windows_;
    ShellUpdates updates_;
    WorkerPool pool_;  // last: stopped before the parts its tasks use
};

}  // namespace tembu::app
