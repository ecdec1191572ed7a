#include "bridge/machine_id.hpp"

#include "common/text.hpp"

namespace tembu::bridge {

SyncCommand machine_id_command(platform::Platform& platform) {
    return [&platform]() -> Result<nlohmann::json> {
        auto source = platform.machine_id();
        if (!source) return make_error("cannot read the machine identifier: " + source.error());
        return nlohmann::json(trim_unicode_space(source.value()));
    };
}

}  // namespace tembu::bridge
