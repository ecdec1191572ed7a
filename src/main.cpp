/*
 * Runs the application with the bundled assets and the arguments after the program name, returning
 * its status as the exit code.
 */
#include <cstdio>

#include "app/application.hpp"

int main(int argc, char** argv) {
    auto status = tembu::app::run_application(tembu::assets::bundled_assets(), {argv + 1, argv + argc});
    if (!status) {
        std::fprintf(stderr, "error: the application failed to run: %s\n", status.error().c_str());
        return 1;
    }
    return status.value();
}
