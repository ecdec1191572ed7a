// Usage: bench_time_to_window <title> <program> [arguments...]
// Starts the program and, once a top-level window with that exact title is
// mapped, prints "<pid> <milliseconds since exec>". Then waits until the
// program and every process it started have ended, so whoever measures them
// next can end them by their pids and none is left unreaped.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(60);

// Windows may be gone by the time they are looked at.
int ignore_error(Display*, XErrorEvent*) { return 0; }

bool has_title(Display* display, Window window, const char* title) {
    char* name = nullptr;
    const bool same = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
    if (name) XFree(name);
    return same;
}

// A window manager maps its frame around the program's window: look inside too.
bool holds_title(Display* display, Window window, const char* title) {
    if (has_title(display, window, title)) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) found = holds_title(display, children[i], title);
    if (children) XFree(children);
    return found;
}

bool mapped_titled(Display* display, const char* title) {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && holds_title(display, event.xmap.window, title)) return true;
    }
    return false;
}

bool exited(pid_t program) {
    int status = 0;
    return waitpid(program, &status, WNOHANG) == program;
}

enum class Outcome { shown, ended, timed_out };

Outcome wait_for_window(Display* display, const char* title, pid_t program) {
    const auto deadline = Clock::now() + kTimeout;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < deadline) {
        if (mapped_titled(display, title)) return Outcome::shown;
        if (exited(program)) return Outcome::ended;
        poll(&connection, 1, 100);
    }
    return Outcome::timed_out;
}

// Listening before the program starts, so its first map cannot be missed.
Display* watch_top_level_maps() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    XSetErrorHandler(ignore_error);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    return display;
}

void reap_all() {
    while (wait(nullptr) > 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <title> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    Display* display = watch_top_level_maps();
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    // The program's web processes outlive it briefly; they come back to us.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const auto start = Clock::now();
    pid_t program = 0;
    if (posix_spawnp(&program, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    const Outcome outcome = wait_for_window(display, argv[1], program);
    if (outcome != Outcome::shown) {
        std::fprintf(stderr, "no window titled \"%s\" appeared\n", argv[1]);
        if (outcome == Outcome::timed_out) kill(program, SIGTERM);
        reap_all();
        return 1;
    }
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    std::printf("%d %.1f\n", static_cast<int>(program), elapsed.count());
    std::fflush(stdout);
    XCloseDisplay(display);
    reap_all();
    return 0;
}
