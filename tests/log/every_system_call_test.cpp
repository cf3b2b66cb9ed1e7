// SPDX-License-Identifier: MIT
// A save killed at each of its system calls in turn, and each call failed in turn with the
// errors a disk gives (EIO, ENOSPC, EDQUOT, EINTR, and EMFILE where a descriptor is made),
// on every way a save goes: by rename, with no earlier file, rewritten in place growing and
// shrinking (a hard-linked "lines.txt"), through a link that leads nowhere, and with the
// backup in the cache or in $XDG_RUNTIME_DIR where the file's folder takes no new file.
//
// Each case traces one clean save (strace -f) to find its calls, then runs save_log_once
// under strace's fault injection, once for each point: "the K-th call of NAME" (strace
// counts per call name and per thread). Where a call repeats in a row (the write loop) the
// first, second, middle and last are taken; every kind of call at every place it occurs is.
// After each kill, "lines.txt" is wholly the earlier or the new log, or a backup holds the
// whole earlier one; after a reported error, the earlier log is whole in "lines.txt" or in a
// backup that exists (unless the error says the new file is in place, and it is); after a
// reported success, the new log. The next save, clean, leaves no temporary file of ours.

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_process.h"
#include "temporary_directory.h"

#ifndef SWIMPOINTS_SAVE_LOG_ONCE
#error "SWIMPOINTS_SAVE_LOG_ONCE names the program that saves once"
#endif

namespace {

namespace fs = std::filesystem;
using logtest::ReadBytes;
using logtest::WriteBytes;
using Clock = std::chrono::steady_clock;

constexpr int kRunLastsAtMostMs = 30'000;  // a save that hangs under the tracer fails the case

enum class Earlier {
    kOrdinaryFile,           // replaced by rename
    kNone,                   // no earlier file
    kHardLinked,             // rewritten in place, the backup beside it
    kDanglingLink,           // "lines.txt" leads to a name with no file yet
    kInClosedFolderCache,    // rewritten in place, the backup in the cache
    kInClosedFolderRuntime,  // rewritten in place, the backup in $XDG_RUNTIME_DIR
};

struct PathCase {
    const char* name;
    Earlier earlier;
    int earlierLines;
    int newLines;
    // The rewrite's flush (the save's last fsync) fails, and the points are those of the
    // restore that follows it, each killed or failed on top of that failure.
    bool rewriteFails = false;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

bool RunningAsRoot() { return ::geteuid() == 0; }

std::optional<std::string> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = std::string(folder).append("/").append(program);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Whether a case's backups may go to /var/tmp and /tmp: where the file's folder takes no
// new file, a place that fails under a fault sends the backup on to the next one.
bool ReachesSharedFolders(Earlier earlier) {
    return earlier == Earlier::kInClosedFolderCache || earlier == Earlier::kInClosedFolderRuntime;
}

// Every case looks in /var/tmp and /tmp for what its own saves left there, and cleans up
// after itself. So a case whose saves write there holds them alone (an exclusive lock);
// the others, which only look, share the lock and run beside each other.
class SharedFoldersTurn {
public:
    explicit SharedFoldersTurn(bool writes) {
        // Opened before created: a shared folder's file of another user opens for reading
        // but refuses O_CREAT (fs.protected_regular).
        fd_ = ::open(kPath, O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) fd_ = ::open(kPath, O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        int locked = 0;
        do {
            locked = ::flock(fd_, writes ? LOCK_EX : LOCK_SH);
        } while (locked != 0 && errno == EINTR);
        taken_ = locked == 0;
    }
    SharedFoldersTurn(const SharedFoldersTurn&) = delete;
    SharedFoldersTurn& operator=(const SharedFoldersTurn&) = delete;
    ~SharedFoldersTurn() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool taken() const { return taken_; }
    static const char* path() { return kPath; }

private:
    static constexpr const char* kPath = "/tmp/swim-points-every-system-call.lock";
    int fd_ = -1;
    bool taken_ = false;
};

// Which errors a call can give, as its manual page says; calls that give none of them are
// only killed.
std::vector<std::string> ErrorsOf(const std::string& call) {
    static const std::map<std::string, std::vector<std::string>> errors = {
        {"write", {"EIO", "ENOSPC", "EDQUOT", "EINTR"}},
        {"pwrite64", {"EIO", "ENOSPC", "EDQUOT", "EINTR"}},
        {"fsync", {"EIO", "ENOSPC", "EDQUOT", "EINTR"}},
        {"fdatasync", {"EIO", "ENOSPC", "EDQUOT", "EINTR"}},
        {"close", {"EIO", "ENOSPC", "EDQUOT", "EINTR"}},
        {"copy_file_range", {"EIO", "ENOSPC", "EDQUOT"}},
        {"fallocate", {"EIO", "ENOSPC", "EDQUOT", "EINTR"}},
        {"ftruncate", {"EIO", "EINTR"}},
        {"sync_file_range", {"EIO", "ENOSPC"}},
        {"syncfs", {"EIO", "ENOSPC", "EDQUOT"}},
        {"openat", {"ENOSPC", "EDQUOT", "EINTR", "EMFILE"}},
        {"open", {"ENOSPC", "EDQUOT", "EINTR", "EMFILE"}},
        {"dup", {"EMFILE"}},
        {"mkdir", {"EIO", "ENOSPC", "EDQUOT"}},
        {"rename", {"EIO", "ENOSPC", "EDQUOT"}},
        {"renameat", {"EIO", "ENOSPC", "EDQUOT"}},
        {"renameat2", {"EIO", "ENOSPC", "EDQUOT"}},
        {"unlink", {"EIO"}},
        {"unlinkat", {"EIO"}},
        {"fchown", {"EIO"}},
        {"fchmod", {"EIO"}},
        {"fsetxattr", {"EIO", "ENOSPC", "EDQUOT"}},
        {"fremovexattr", {"EIO"}},
        {"readlink", {"EIO"}},
        {"faccessat", {"EIO"}},
        {"faccessat2", {"EIO"}},
        {"read", {"EIO", "EINTR"}},
        {"pread64", {"EIO", "EINTR"}},
        {"flock", {"EINTR"}},
        {"poll", {"EINTR"}},
    };
    const auto found = errors.find(call);
    return found == errors.end() ? std::vector<std::string>{} : found->second;
}

// One call of the save: the K-th call of its name in its thread.
struct Point {
    std::string name;
    int occurrence = 0;
    bool mainThread = true;
};

struct Trace {
    std::vector<Point> all;      // the main thread's calls in the save, in order
    std::vector<Point> sampled;  // the points to kill and fail
    // Calls of another thread that strace's counts cannot single out: the thread that closes
    // the replaced file after the save, whose state on disk is that after the save's end.
    std::vector<std::string> unreachable;
};

// Reads a trace of `strace -f -o`: "<pid> <name>(...", the save between two getppid(), or
// only what follows the main thread's call `after` there.
Trace PointsOf(const std::string& traceText, const std::optional<Point>& after = {}) {
    static const std::regex callLine(R"(^(\d+)\s+([a-z0-9_]+)\()");
    struct Call {
        std::string name;
        int occurrence;
        bool mainThread;
        int thread;
    };
    std::vector<Call> inSave;
    std::vector<Point> all;
    std::map<int, std::map<std::string, int>> counts;  // per thread, per name
    std::map<std::string, int> mainTotals;
    std::map<int, int> threadIndex;
    int mainPid = -1;
    int markers = 0;
    std::stringstream lines(traceText);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, callLine)) continue;
        const int pid = std::stoi(match[1]);
        const std::string name = match[2];
        if (mainPid < 0) mainPid = pid;
        const int occurrence = ++counts[pid][name];
        if (pid == mainPid) mainTotals[name] = occurrence;
        if (pid == mainPid && name == "getppid") {
            ++markers;
            continue;
        }
        if (markers != 1 && (pid == mainPid || markers == 0)) continue;
        if (pid == mainPid) all.push_back({name, occurrence, true});
        if (after && (counts[mainPid][after->name] < after->occurrence ||
                      (pid == mainPid && name == after->name && occurrence == after->occurrence))) {
            continue;
        }
        if (!threadIndex.contains(pid)) {
            threadIndex.emplace(pid, static_cast<int>(threadIndex.size()));
        }
        inSave.push_back({name, occurrence, pid == mainPid, threadIndex[pid]});
    }
    Trace trace;
    trace.all = std::move(all);
    // Runs of the same call in a row, in one thread: first, second, middle and last.
    for (std::size_t start = 0; start < inSave.size();) {
        std::size_t end = start;
        while (end < inSave.size() && inSave[end].name == inSave[start].name &&
               inSave[end].thread == inSave[start].thread) {
            ++end;
        }
        const std::size_t length = end - start;
        std::set<std::size_t> picks = {0, std::min<std::size_t>(1, length - 1), length / 2,
                                       length - 1};
        for (const std::size_t pick : picks) {
            const Call& call = inSave[start + pick];
            // strace counts per thread: in another thread, "the K-th close" is also the main
            // thread's K-th, which comes first wherever the main thread has that many.
            if (!call.mainThread && mainTotals[call.name] >= call.occurrence) {
                trace.unreachable.push_back(call.name);
                continue;
            }
            trace.sampled.push_back({call.name, call.occurrence, call.mainThread});
        }
        start = end;
    }
    return trace;
}

struct Tally {
    int killPoints = 0;
    int errorRuns = 0;
    int earlierInPlace = 0;
    int earlierInBackup = 0;
    int newLog = 0;
    int lost = 0;
    int staleLeft = 0;  // runs after which the next save left a temporary file
};

class EverySystemCall : public logtest::InTemporaryDirectory,
                        public ::testing::WithParamInterface<PathCase> {
protected:
    void SetUp() override {
        InTemporaryDirectory::SetUp();
        const PathCase& c = GetParam();
        turn_.emplace(ReachesSharedFolders(c.earlier));
        ASSERT_TRUE(turn_->taken()) << "no lock on " << SharedFoldersTurn::path();
        for (int i = 0; i < c.earlierLines; ++i) earlier_ += "850|earlier swim|\xD8\xB9\r\n";
        if (c.earlierLines > 0) earlier_ = logtest::kByteOrderMark + earlier_;
        const std::string line =
            "1000|50 \xD9\x85\xD8\xAA\xD8\xB1 \xD9\xBE\xD8\xB1\xD9\x88\xD8\xA7"
            "\xD9\x86\xD9\x87|\xD8\xB9\xD9\x84\xDB\x8C\r\n";
        std::string newBytes;
        for (int i = 0; i < c.newLines; ++i) newBytes += line;
        newLog_ = logtest::kByteOrderMark + newBytes;
        WriteBytes(directory() / "new-log.txt", newBytes);
        unprivileged_ = RunningAsRoot() && (c.earlier == Earlier::kInClosedFolderCache ||
                                            c.earlier == Earlier::kInClosedFolderRuntime);
        for (const fs::path shared : {"/var/tmp", "/tmp"}) {
            for (const std::string& name : OursIn(shared)) alreadyShared_.insert(name);
        }
    }

    void TearDown() override {
        RemoveSharedLeftovers();
        turn_.reset();
        InTemporaryDirectory::TearDown();
    }

    fs::path root() const { return directory() / "case"; }
    fs::path work() const { return root() / "work"; }
    fs::path savedFile() const {
        return GetParam().earlier == Earlier::kDanglingLink ? root() / "kept/results.txt"
                                                            : work() / "lines.txt";
    }
    bool earlierExists() const {
        return GetParam().earlier != Earlier::kNone && GetParam().earlier != Earlier::kDanglingLink;
    }

    // Lays the case out afresh, as before any save.
    void Arrange() {
        std::error_code ignored;
        if (fs::exists(work()))
            fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root());
        fs::create_directories(work());
        fs::create_directories(root() / "cache");
        fs::create_directories(root() / "runtime");
        fs::create_directories(root() / "kept");
        WriteBytes(root() / "not-a-folder", "");
        fs::permissions(root() / "runtime", fs::perms::owner_all);
        switch (GetParam().earlier) {
            case Earlier::kOrdinaryFile:
                WriteBytes(work() / "lines.txt", earlier_);
                break;
            case Earlier::kNone:
                break;
            case Earlier::kDanglingLink:
                fs::create_symlink("../kept/results.txt", work() / "lines.txt");
                break;
            case Earlier::kHardLinked:
            case Earlier::kInClosedFolderCache:
            case Earlier::kInClosedFolderRuntime:
                WriteBytes(work() / "lines.txt", earlier_);
                fs::permissions(work() / "lines.txt", fs::perms(0666));
                fs::create_hard_link(work() / "lines.txt", work() / "other.txt");
                break;
        }
        if (unprivileged_) {
            for (const fs::path& path : {root(), work(), root() / "cache", root() / "runtime",
                                         root() / "kept", work() / "lines.txt"}) {
                logtest::GiveToUnprivilegedUser(path);
            }
        }
        if (GetParam().earlier == Earlier::kInClosedFolderCache ||
            GetParam().earlier == Earlier::kInClosedFolderRuntime) {
            fs::permissions(work(), fs::perms(0555));
        }
    }

    // Our names in a folder: temporary files and backups of "lines.txt" (and of the link's
    // "results.txt").
    static std::vector<std::string> OursIn(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code error;
        for (auto it = fs::directory_iterator(folder, error);
             !error && it != fs::directory_iterator(); it.increment(error)) {
            const std::string name = it->path().filename().string();
            if ((name.starts_with(".lines.txt.swim-points.") ||
                 name.starts_with(".results.txt.swim-points.")) &&
                (name.ends_with(".tmp") || name.ends_with(".backup"))) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Whether a save holds the file's lock now: in /var/tmp and /tmp, the file of another
    // test's save that runs beside this one. This case's saves have all ended when it looks.
    static bool HeldByALiveSave(const fs::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return true;  // gone meanwhile: not this case's
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }

    // Every file of ours a save may have left: beside the file, in the cache and the
    // runtime folder, and in /var/tmp and /tmp (those not there before the test, and not
    // another test's save's).
    std::vector<fs::path> Leftovers() const {
        std::vector<fs::path> found;
        for (const fs::path& folder :
             {work(), root() / "kept", root() / "cache/swim-points", root() / "runtime"}) {
            for (const std::string& name : OursIn(folder)) found.push_back(folder / name);
        }
        for (const fs::path shared : {"/var/tmp", "/tmp"}) {
            for (const std::string& name : OursIn(shared)) {
                if (!alreadyShared_.contains(name) && !HeldByALiveSave(shared / name)) {
                    found.push_back(shared / name);
                }
            }
        }
        return found;
    }

    void RemoveSharedLeftovers() const {
        for (const fs::path shared : {"/var/tmp", "/tmp"}) {
            for (const std::string& name : OursIn(shared)) {
                if (!alreadyShared_.contains(name)) ::unlink((shared / name).c_str());
            }
        }
    }

    // Runs save_log_once in the case's folder, under strace with `options` (none: alone).
    // Returns its outcome, "" where it was killed.
    std::string RunSave(const std::vector<std::string>& options, bool traced) const {
        const fs::path outcomeFile = directory() / "outcome.txt";
        std::vector<std::string> arguments;
        if (traced) {
            arguments = {strace_, "-f", "-qq"};
            if (unprivileged_) arguments.insert(arguments.end(), {"-u", "nobody"});
            arguments.insert(arguments.end(), options.begin(), options.end());
        }
        arguments.emplace_back(SWIMPOINTS_SAVE_LOG_ONCE);
        arguments.push_back((directory() / "new-log.txt").string());
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const std::string cache = GetParam().earlier == Earlier::kInClosedFolderRuntime
                                      ? (root() / "not-a-folder").string()
                                      : (root() / "cache").string();
        const std::string runtime = (root() / "runtime").string();

        const pid_t child = ::fork();
        if (child == 0) {
            const int out = ::open(outcomeFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int null = ::open("/dev/null", O_WRONLY);
            if (out < 0 || null < 0 || ::dup2(out, 1) < 0 || ::dup2(null, 2) < 0) ::_exit(126);
            ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            ::setenv("HOME", cache.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            // A sanitized build's leak check stops a traced process: it runs under a tracer.
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            if (::chdir(work().c_str()) != 0) ::_exit(126);
            if (unprivileged_ && !traced &&
                (::setgroups(0, nullptr) != 0 || ::setgid(logtest::kUnprivilegedGroup) != 0 ||
                 ::setuid(logtest::kUnprivilegedUser) != 0)) {
                ::_exit(126);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (child < 0) return "fork failed";
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
        pollfd ended{pidfd, POLLIN, 0};
        if (pidfd < 0 || ::poll(&ended, 1, kRunLastsAtMostMs) != 1) ::kill(child, SIGKILL);
        if (pidfd >= 0) ::close(pidfd);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) >= 126) return "could not start";
        return ReadBytes(outcomeFile);
    }

    std::optional<std::string> SavedBytes() const {
        if (!fs::exists(savedFile())) return std::nullopt;
        return ReadBytes(savedFile());
    }

    // Checks what a run left, tallies it, and removes the backups it left. Returns what
    // went wrong, "" where nothing did.
    std::string CheckRun(const std::string& outcome, Tally& tally) {
        const std::optional<std::string> left = SavedBytes();
        const std::optional<std::string> earlier =
            earlierExists() ? std::optional<std::string>(earlier_) : std::nullopt;
        bool backupHoldsEarlier = false;
        std::set<std::string> backups;
        for (const fs::path& path : Leftovers()) {
            if (!path.string().ends_with(".backup")) continue;
            backups.insert(path.string());
            if (earlier && ReadBytes(path) == *earlier) backupHoldsEarlier = true;
        }
        const bool isNew = left == newLog_;
        const bool isEarlier = left == earlier;
        std::string problem;
        if (GetParam().earlier == Earlier::kDanglingLink &&
            !fs::is_symlink(fs::symlink_status(work() / "lines.txt"))) {
            problem = "the link is gone";
        } else if (outcome == "saved") {
            if (!isNew) problem = "saved, but lines.txt is not the new log";
        } else if (outcome.empty()) {
            if (!isNew && !isEarlier && !backupHoldsEarlier) {
                problem = "killed: lines.txt is neither log whole, and no backup holds the earlier";
            }
        } else if (outcome.find("The new file is in place") != std::string::npos) {
            if (!isNew) problem = "says the new file is in place, but it is not";
            if (earlierExists() && GetParam().earlier != Earlier::kOrdinaryFile &&
                !backupHoldsEarlier) {
                problem = "the new file is in place, but no backup of the earlier one was kept";
            }
        } else {
            if (!isEarlier && !backupHoldsEarlier) {
                problem = "failed, but the earlier log is neither in place nor in a backup";
            }
            const std::string kept = "The earlier file is kept in \"";
            if (const auto at = outcome.find(kept); at != std::string::npos) {
                const std::string named =
                    outcome.substr(at + kept.size(), outcome.size() - at - kept.size() - 1);
                if (!backups.contains(named)) problem = "names a backup that is not there";
            }
        }
        if (GetParam().earlier != Earlier::kOrdinaryFile && fs::exists(work() / "other.txt") &&
            ReadBytes(work() / "other.txt") != left.value_or("")) {
            problem = "lines.txt and its other name differ";
        }
        if (!problem.empty()) {
            ++tally.lost;
        } else if (isNew) {
            ++tally.newLog;
        } else if (isEarlier) {
            ++tally.earlierInPlace;
        } else {
            ++tally.earlierInBackup;
        }
        for (const std::string& backup : backups) ::unlink(backup.c_str());
        return problem;
    }

    // The next save, untouched, saves and leaves no temporary file of ours.
    std::string CheckNextSave() {
        const std::string outcome = RunSave({}, false);
        if (outcome != "saved") return "the next save: " + outcome;
        if (SavedBytes() != newLog_) return "the next save did not leave the new log";
        for (const fs::path& path : Leftovers()) {
            if (path.string().ends_with(".tmp")) return "the next save left " + path.string();
            ::unlink(path.c_str());
        }
        return {};
    }

    std::string strace_;
    std::string earlier_;
    std::string newLog_;
    bool unprivileged_ = false;
    std::set<std::string> alreadyShared_;
    std::optional<SharedFoldersTurn> turn_;
};

TEST_P(EverySystemCall, LeavesTheEarlierLogWholeOrTheNewOne) {
    const PathCase& c = GetParam();
    const std::optional<std::string> strace = FindOnPath("strace");
    if (!strace) GTEST_SKIP() << "strace is not installed (tools/install-packages.sh installs it)";
    strace_ = *strace;
    if (unprivileged_ && !logtest::UnprivilegedChildCanReach(directory())) {
        GTEST_SKIP() << "running as root, and the unprivileged user cannot reach " << directory()
                     << ": set TMPDIR to a directory others may search";
    }
    const auto started = Clock::now();
    if (unprivileged_) fs::permissions(directory(), fs::perms(0755));

    Arrange();
    const fs::path tracePath = directory() / "trace.txt";
    const std::string clean = RunSave({"-e", "trace=all", "-o", tracePath.string()}, true);
    ASSERT_EQ(clean, "saved") << "the traced save without faults";
    ASSERT_EQ(SavedBytes(), newLog_);
    Trace trace = PointsOf(ReadBytes(tracePath));
    ASSERT_FALSE(trace.sampled.empty()) << "no system call seen between the markers";
    for (const fs::path& path : Leftovers()) ::unlink(path.c_str());
    // Where the rewrite fails: injected in every run, and the restore's calls the points.
    std::optional<Point> rewriteFlush;
    if (c.rewriteFails) {
        for (const Point& call : trace.all) {
            if (call.name == "fsync") rewriteFlush = call;
        }
        ASSERT_TRUE(rewriteFlush) << "no flush in the save";
        Arrange();
        const std::string failed =
            RunSave({"-e", "trace=all", "-e",
                     "inject=fsync:error=EIO:when=" + std::to_string(rewriteFlush->occurrence),
                     "-o", tracePath.string()},
                    true);
        ASSERT_EQ(failed, "EWriteError Stream write error") << "the rewrite's flush failed";
        ASSERT_EQ(SavedBytes(), earlier_) << "the restore did not put the earlier log back";
        trace = PointsOf(ReadBytes(tracePath), rewriteFlush);
        ASSERT_FALSE(trace.sampled.empty()) << "no system call after the failed flush";
        for (const fs::path& path : Leftovers()) ::unlink(path.c_str());
    }

    Tally tally;
    std::map<std::string, int> kinds;
    int reported = 0;
    const auto report = [&](const Point& point, const std::string& fault,
                            const std::string& outcome, const std::string& problem) {
        if (reported++ < 12) {
            ADD_FAILURE() << point.name << " #" << point.occurrence << " " << fault << ": "
                          << problem << " (outcome: " << (outcome.empty() ? "killed" : outcome)
                          << ")";
        }
    };
    const auto runOne = [&](const Point& point, const std::string& fault) {
        Arrange();
        std::vector<std::string> options = {"-o", "/dev/null"};
        std::string when = std::to_string(point.occurrence);
        if (rewriteFlush && rewriteFlush->name == point.name) {
            // strace takes one injection per call name: the same fault at both, as
            // "first..last+step".
            when = std::to_string(rewriteFlush->occurrence) + ".." + when + "+" +
                   std::to_string(point.occurrence - rewriteFlush->occurrence);
        } else if (rewriteFlush) {
            options.insert(options.end(), {"-e", "inject=fsync:error=EIO:when=" +
                                                     std::to_string(rewriteFlush->occurrence)});
        }
        options.insert(options.end(),
                       {"-e", "inject=" + point.name + ":" + fault + ":when=" + when});
        const std::string outcome = RunSave(options, true);
        if (const std::string problem = CheckRun(outcome, tally); !problem.empty()) {
            report(point, fault, outcome, problem);
        } else if (const std::string left = CheckNextSave(); !left.empty()) {
            ++tally.staleLeft;
            report(point, fault, outcome, left);
        }
    };
    int killsLeftOut = 0;
    for (const Point& point : trace.sampled) {
        ++kinds[point.name];
        // A kill at a later flush would also kill at the failing one: the same run as a
        // kill at the restore's call before it.
        if (rewriteFlush && rewriteFlush->name == point.name) {
            ++killsLeftOut;
        } else {
            ++tally.killPoints;
            runOne(point, "signal=KILL");
        }
        for (const std::string& error : ErrorsOf(point.name)) {
            ++tally.errorRuns;
            runOne(point, "error=" + error);
        }
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::cout << std::left << std::setw(30) << "path" << std::right << std::setw(7) << "kills"
              << std::setw(8) << "errors" << std::setw(10) << "in place" << std::setw(10)
              << "in backup" << std::setw(6) << "new" << std::setw(6) << "lost" << std::setw(7)
              << "stale" << std::setw(9) << "seconds"
              << "\n"
              << std::left << std::setw(30) << c.name << std::right << std::setw(7)
              << tally.killPoints << std::setw(8) << tally.errorRuns << std::setw(10)
              << tally.earlierInPlace << std::setw(10) << tally.earlierInBackup << std::setw(6)
              << tally.newLog << std::setw(6) << tally.lost << std::setw(7) << tally.staleLeft
              << std::setw(9) << std::fixed << std::setprecision(1) << seconds << "\n  calls:";
    for (const auto& [name, count] : kinds) std::cout << " " << name << "×" << count;
    if (killsLeftOut > 0) std::cout << "\n  later flushes failed only: " << killsLeftOut;
    std::cout << "\n  the closing thread's calls, which strace's counts cannot single out:";
    for (const std::string& name : trace.unreachable) std::cout << " " << name;
    std::cout << "\n";
    EXPECT_EQ(tally.lost, 0);
    EXPECT_EQ(tally.staleLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, EverySystemCall,
    ::testing::Values(
        PathCase{"Rename", Earlier::kOrdinaryFile, 3000, 12000},
        PathCase{"NoEarlierFile", Earlier::kNone, 0, 12000},
        PathCase{"InPlaceGrowing", Earlier::kHardLinked, 3000, 12000},
        PathCase{"InPlaceShrinking", Earlier::kHardLinked, 30000, 6000},
        PathCase{"DanglingLink", Earlier::kDanglingLink, 0, 12000},
        PathCase{"BackupInTheCache", Earlier::kInClosedFolderCache, 30000, 6000},
        PathCase{"BackupInTheRuntimeFolder", Earlier::kInClosedFolderRuntime, 30000, 6000},
        PathCase{"InPlaceGrowingRewriteFails", Earlier::kHardLinked, 3000, 12000, true},
        PathCase{"InPlaceShrinkingRewriteFails", Earlier::kHardLinked, 30000, 6000, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
