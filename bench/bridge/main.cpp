// Round trips page -> host -> page, timed on the host as the interval between
// consecutive page messages: first through a bare web view (the floor), then
// through the real shell on the real GTK platform, one process, one screen.

#include <gtk/gtk.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings.hpp"
#include "app/shell.hpp"
#include "assets/table.hpp"
#include "floor.hpp"
#include "platform/gtk/gtk_platform.hpp"
#include "stamping_platform.hpp"

namespace tembu::bench {

namespace {

constexpr unsigned kDeadlineSeconds = 300;

Result<RoundTripLog> run_shell() {
    auto secrets = app::make_shell_secrets();
    if (!secrets) return make_error(secrets.error());
    const app::AppSettings settings;
    platform::GtkPlatformConfig config;
    config.app_identifier = settings.identifier;
    config.app_name = settings.product_name;
    config.app_version = settings.version;
    auto gtk = platform::make_gtk_platform(config);
    if (!gtk) return make_error(gtk.error());
    RoundTripLog log;
    StampingPlatform platform(*gtk.value(), log);
    app::Shell shell(platform, settings, assets::bundled_assets(), std::move(secrets).value());
    if (auto started = shell.start(); !started) return make_error(started.error());
    shell.run();
    return log;
}

// The shell reads its per-user folders from these; keep the user's own out of it.
std::filesystem::path make_scratch_folders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tembu-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const std::filesystem::path scratch = pattern;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(name, (scratch / name).c_str(), 1);
    return scratch;
}

// A page that never says "done" would leave the loop running forever.
void arm_deadline() {
    g_timeout_add_seconds(kDeadlineSeconds, [](gpointer) -> gboolean {
        std::fprintf(stderr, "error: a bench page did not finish within %u s\n", kDeadlineSeconds);
        std::_Exit(1);
    }, nullptr);
}

bool failed(const char* part, const RoundTripLog& log) {
    if (log.failure().empty()) return false;
    std::fprintf(stderr, "error: the %s page failed: %s\n", part, log.failure().c_str());
    return true;
}

void print_row(const char* part, const Summary& row) {
    std::printf("%-6s %-34s %6zu %9.1f %9.1f %9.1f\n", part, row.name.c_str(), row.count, row.median_us, row.p90_us,
                row.p99_us);
}

void print_report(const std::vector<Summary>& floor, const std::vector<Summary>& shell) {
    std::printf("Bridge round trip, timed on the host (microseconds)\n");
    std::printf("%-6s %-34s %6s %9s %9s %9s\n", "", "calls", "n", "median", "p90", "p99");
    for (const Summary& row : floor) print_row("floor", row);
    for (const Summary& row : shell) print_row("shell", row);
    if (floor.empty()) return;
    double floor_median = 0;
    for (const Summary& row : floor) floor_median += row.median_us / static_cast<double>(floor.size());
    for (const Summary& row : shell)
        std::printf("ratio shell/floor median, %s: %.2f (%.1f / %.1f us)\n", row.name.c_str(),
                    row.median_us / floor_median, row.median_us, floor_median);
}

int measure(const std::filesystem::path& scratch) {
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "error: cannot open the display\n");
        return 1;
    }
    arm_deadline();
    // Floor, shell, floor again: the floor is the mean of both, so a drift of
    // the machine's speed during the run does not land on one side only.
    const RoundTripLog floor_before = run_floor(scratch / "floor-before");
    auto shell = run_shell();
    if (!shell) {
        std::fprintf(stderr, "error: the shell did not start: %s\n", shell.error().c_str());
        return 1;
    }
    const RoundTripLog floor_after = run_floor(scratch / "floor-after");
    if (failed("floor", floor_before) || failed("shell", shell.value()) || failed("floor", floor_after)) return 1;
    std::vector<Summary> floor = floor_before.summaries();
    for (const Summary& row : floor_after.summaries()) floor.push_back(row);
    print_report(floor, shell.value().summaries());
    return 0;
}

// The web processes write to the scratch folders until they end, which is after
// the process that started them: measure in a child, adopt its orphans, and
// clean up once every one of them is gone.
int run() {
    const std::filesystem::path scratch = make_scratch_folders();
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t bench = fork();
    if (bench == 0) std::exit(measure(scratch));
    int status = 0;
    if (bench < 0)
        std::perror("fork");
    else
        waitpid(bench, &status, 0);
    while (wait(nullptr) > 0) {
    }
    std::filesystem::remove_all(scratch);
    return bench > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

}  // namespace tembu::bench

int main() { return tembu::bench::run(); }
