// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "logfile/log_file.h"
#include "scoring/errors.h"

namespace logtest {
namespace {

// Repeats the write because a pipe may take only part of the bytes: if 10 of 30 go out, the next
// round starts 10 further on with 20 left. An interrupted write is retried. Any other failure ends
// the loop silently, and the parent then judges by whatever arrived.
void WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// The report is the kind, a newline, then the message as raw UTF-16 code units, so a kind must
// contain no newline. The process exits with 0 even when the save failed, because a non-zero
// status tells WaitForSave that no proper report was made. _exit skips the exit handlers and
// buffered output copied from the test runner.
[[noreturn]] void Report(int fd, const std::string& kind, const std::u16string& message) {
    const std::string header = kind + "\n";
    WriteAll(fd, header.data(), header.size());
    WriteAll(fd, message.data(), message.size() * sizeof(char16_t));
    ::_exit(0);
}

// Makes every flock call of this process fail with ENOLCK, as a file system without locks
// does; all other calls go through.
bool RefuseFileLocks() {
    // Loads the call number and compares it with flock: a match falls through to the ENOLCK
    // return, anything else skips one instruction to the allow.
    std::array<sock_filter, 4> program = {{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    }};
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // Without privileges the kernel accepts a filter only once no_new_privs is set, so this comes
    // first.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Returns an empty string on success, otherwise the text RunChild reports as the kind. Limits are
// set while the child may still be root, since raising a hard limit needs privilege.
std::string SetUpChild(const ChildSettings& settings) {
    // Whatever the test runner inherited: the defaults, which end the process.
    if (std::signal(SIGPIPE, SIG_DFL) == SIG_ERR || std::signal(SIGXFSZ, SIG_DFL) == SIG_ERR) {
        return "signal failed";
    }
    if (settings.fileSizeLimit) {
        const rlimit limit{*settings.fileSizeLimit, *settings.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
    }
    if (settings.addressSpaceLimit) {
        const rlimit limit{*settings.addressSpaceLimit, *settings.addressSpaceLimit};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return "setrlimit failed";
    }
    if (settings.unprivileged && ::geteuid() == 0) {
        const std::vector<gid_t>& groups = settings.supplementaryGroups;
        // The user goes last: after setuid the process may no longer change its groups.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kUnprivilegedGroup) != 0 ||
            ::setuid(kUnprivilegedUser) != 0) {
            return std::string("cannot drop privileges: ") + std::strerror(errno);
        }
    }
    if (settings.withoutFileLocks && !RefuseFileLocks()) {
        return std::string("cannot install the seccomp filter: ") + std::strerror(errno);
    }
    if (settings.oneDescriptorLeft) {
        // A new descriptor takes the lowest free number, and none may reach the limit.
        const int lowestFree = ::dup(0);
        if (lowestFree < 0 || ::close(lowestFree) != 0) return "dup failed";
        // If 3 is the lowest free number, the limit becomes 4: one open gets 3 and the next fails
        // with EMFILE. Descriptors already open above the limit, such as the report pipe, keep
        // working.
        const rlimit limit{static_cast<rlim_t>(lowestFree) + 1,
                           static_cast<rlim_t>(lowestFree) + 1};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return "setrlimit failed";
    }
    return {};
}

// Must not return, or the forked copy would go on running the test program.
[[noreturn]] void RunChild(int fd, const std::u16string& log, const ChildSettings& settings) {
    if (const std::string problem = SetUpChild(settings); !problem.empty()) {
        Report(fd, problem, u"");
    }
    try {
        logfile::SaveLog(log);
    } catch (const scoring::EFCreateError& error) {
        Report(fd, "EFCreateError", error.message());
    } catch (const scoring::EWriteError& error) {
        Report(fd, "EWriteError", error.message());
    } catch (const scoring::Exception& error) {
        Report(fd, "another scoring error", error.message());
    } catch (...) {
        Report(fd, "another exception", u"");
    }
    Report(fd, "saved", u"");
}

}  // namespace

// On failure the default result, with child -1, lets WaitForSave name the problem. The parent
// closes its write end because the pipe reaches end of file only when no process holds that end.
RunningSave StartSaveInChild(const std::u16string& log, const ChildSettings& settings) {
    std::array<int, 2> pipeEnds{};
    if (::pipe(pipeEnds.data()) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return {};
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        RunChild(pipeEnds[1], log, settings);
    }
    ::close(pipeEnds[1]);
    return {child, pipeEnds[0], settings.frozenAfterMs};
}

// Drains the pipe before reaping, so a report larger than the pipe's buffer cannot block the
// child.
SaveOutcome WaitForSave(const RunningSave& save) {
    if (save.child <= 0) return {"pipe or fork failed", u""};
    const pid_t child = save.child;
    const int frozenAfterMs = save.frozenAfterMs;

    // A save that freezes (a pipe nobody reads) is a failure of its own, not a hung test.
    std::string report;
    std::array<char, 4096> buffer{};
    bool froze = false;
    for (;;) {
        pollfd readable{save.report, POLLIN, 0};
        // The child writes only once the save is over, so this timeout covers the save itself,
        // counted from this wait and not from the fork.
        const int ready = ::poll(&readable, 1, frozenAfterMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            froze = true;
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t got = ::read(save.report, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        report.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(save.report);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked before the signal, since the SIGKILL sent above would otherwise be reported as the
    // cause.
    if (froze) {
        return {"child froze: still saving after " + std::to_string(frozenAfterMs) + " ms", u""};
    }
    if (WIFSIGNALED(status)) {
        return {std::string("child killed by signal ") + ::strsignal(WTERMSIG(status)), u""};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {"child ended abnormally, status " + std::to_string(status), u""};
    }

    // Only the first newline separates: the message's raw bytes may contain the same value.
    const auto newline = report.find('\n');
    if (newline == std::string::npos) return {"child reported nothing", u""};
    SaveOutcome outcome{report.substr(0, newline), u""};
    const std::string messageBytes = report.substr(newline + 1);
    outcome.message.resize(messageBytes.size() / sizeof(char16_t));
    // Copied bytewise because the string's bytes need not be aligned for char16_t.
    std::memcpy(outcome.message.data(), messageBytes.data(),
                outcome.message.size() * sizeof(char16_t));
    return outcome;
}

SaveOutcome SaveLogInChild(const std::u16string& log, const ChildSettings& settings) {
    return WaitForSave(StartSaveInChild(log, settings));
}

bool UnprivilegedChildCanReach(const std::filesystem::path& path) {
    if (::geteuid() != 0) return true;
    // A relative path ends at an empty parent; an absolute one needs the break below, as the
    // parent of "/" is "/" again.
    for (std::filesystem::path above = path.parent_path(); !above.empty();
         above = above.parent_path()) {
        struct stat status {};
        if (::stat(above.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
        if (above == above.root_path()) break;
    }
    return true;
}

void GiveToUnprivilegedUser(const std::filesystem::path& path) {
    if (::geteuid() == 0) {
        // lchown changes a symbolic link itself, not the file it leads to.
        if (::lchown(path.c_str(), kUnprivilegedUser, kUnprivilegedGroup) != 0) {
            throw std::filesystem::filesystem_error(
                "lchown", path, std::error_code(errno, std::generic_category()));
        }
    }
}

}  // namespace logtest
