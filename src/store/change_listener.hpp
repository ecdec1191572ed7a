#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace tembu::store {

// Called for every change, in order, while the collection lock is held.
// record = {"path": <store path as sent>, "key": <key>, "value": <new value, null when removed>}
using ChangeListener = std::function<void(const nlohmann::json& record)>;

// Reports the changes of one store, named as the page named it.
class ChangeSink {
public:
    ChangeSink(const std::string& store_path, const ChangeListener& listener)
        : store_path_(store_path), listener_(listener) {}

    void operator()(const std::string& key, const nlohmann::json& value) const {
        if (listener_) listener_({{"path", store_path_}, {"key", key}, {"value", value}});
    }

private:
    const std::string& store_path_;
    const ChangeListener& listener_;
};

}  // namespace tembu::store
