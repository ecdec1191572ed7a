#include <cstdio>

#include "app/application.hpp"

int main() {
    auto status = tembu::app::run_application(tembu::assets::bundled_assets());
    if (!status) {
        std::fprintf(stderr, "error: the application failed to run: %s\n", status.error().c_str());
        return 1;
    }
    return status.value();
}
