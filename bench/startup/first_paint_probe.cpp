// SPDX-License-Identifier: MIT
// Starts a program on the X display in $DISPLAY and prints, in milliseconds from the exec,
// when its first top-level window was mapped and when that window was first painted (the
// first DAMAGE report on it), then the program's peak resident memory (VmHWM) at that
// paint and after a settling time, in KiB. Then it ends the program.
// Usage: first_paint_probe <settle ms> <program> [arguments...]
// Output: "mapped_ms M painted_ms P peak_at_paint_kib A peak_kib B"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kGiveUpMs = 20000;

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long PeakResidentKib(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* status = std::fopen(path.c_str(), "r");
    if (status == nullptr) {
        return -1;
    }
    long kib = -1;
    std::array<char, 256> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), status) != nullptr) {
        if (std::strncmp(line.data(), "VmHWM:", 6) == 0) {
            kib = std::strtol(line.data() + 6, nullptr, 10);
        }
    }
    static_cast<void>(std::fclose(status));
    return kib;
}

void EndProgram(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) != pid; ++i) {
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        static_cast<void>(
            std::fputs("usage: first_paint_probe <settle ms> <program> [arguments...]\n", stderr));
        return 2;
    }
    char* end = nullptr;
    const long settleMs = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || settleMs < 0) {
        static_cast<void>(std::fputs("first_paint_probe: <settle ms> is not a number\n", stderr));
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        static_cast<void>(std::fputs("first_paint_probe: no X display\n", stderr));
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (XDamageQueryExtension(display, &damageEvent, &damageError) == 0) {
        static_cast<void>(
            std::fputs("first_paint_probe: the X server has no DAMAGE extension\n", stderr));
        return 2;
    }
    // Top-level windows are children of the root: their creation and mapping show here.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double mapped = -1;
    double painted = -1;
    long peakAtPaint = -1;
    while (painted < 0) {
        while (XPending(display) == 0) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                static_cast<void>(
                    std::fputs("first_paint_probe: the program ended before painting\n", stderr));
                return 1;
            }
            if (NowMs() - start > kGiveUpMs) {
                static_cast<void>(std::fputs("first_paint_probe: no paint in 20 s\n", stderr));
                EndProgram(pid);
                return 1;
            }
            usleep(200);
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.override_redirect == 0) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && event.xmap.override_redirect == 0 && mapped < 0) {
            mapped = NowMs() - start;
        } else if (event.type == damageEvent + XDamageNotify && mapped >= 0) {
            painted = NowMs() - start;
            peakAtPaint = PeakResidentKib(pid);
        }
    }
    usleep(static_cast<useconds_t>(settleMs) * 1000);
    const long peak = PeakResidentKib(pid);
    EndProgram(pid);
    std::printf("mapped_ms %.1f painted_ms %.1f peak_at_paint_kib %ld peak_kib %ld\n", mapped,
                painted, peakAtPaint, peak);
    XCloseDisplay(display);
    return 0;
}
