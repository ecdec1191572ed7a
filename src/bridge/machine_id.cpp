#include "bridge/machine_id.hpp"

#include <memory>
#include <optional>

#include "common/text.hpp"

namespace tembu::bridge {

// The identifier belongs to the installation and cannot change while the
// process runs, so it is read once; a failed read is tried again next time.
SyncCommand machine_id_command(platform::Platform& platform) {
    auto known = std::make_shared<std::optional<std::string>>();
    return [&platform, known]() -> Result<nlohmann::json> {
        if (!*known) {
            auto source = platform.machine_id();
            if (!source) return make_error("cannot read the machine identifier: " + source.error());
            *known = trim_unicode_space(source.value());
        }
        return nlohmann::json(**known);
    };
}

}  // namespace tembu::bridge
