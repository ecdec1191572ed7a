#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "platform/platform.hpp"

namespace tembu::bridge {

// A window a page asked for ("createWebview"); unset fields keep the defaults.
struct WindowRequest {
    platform::WindowOptions options;
};

// What the bridge needs from the shell that owns the windows. Window calls
// happen on the main thread only.
class BridgeHost {
public:
    virtual ~BridgeHost() = default;
    virtual platform::Platform& platform() = 0;
    virtual platform::Window* find_window(const std::string& label) = 0;
    virtual std::vector<std::string> window_labels() const = 0;
    virtual Result<void> create_window(const WindowRequest& request) = 0;
    // Runs a task on the async runtime's worker threads.
    virtual void run_async(std::function<void()> task) = 0;
};

}  // namespace tembu::bridge
