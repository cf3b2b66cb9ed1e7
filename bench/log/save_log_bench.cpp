// SPDX-License-Identifier: MIT
// Saving a 50 MB log against the least any save must do: the same bytes (byte-order mark
// and UTF-8) written with plain write calls to a file in the same directory. Both flush
// to the disk; the save also encodes the log, and then either writes beside the file and
// renames it (the usual way), or, where "lines.txt" has a second name, copies the earlier
// file to a backup, flushed, and rewrites it in place.

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "logfile/log_file.h"
#include "scoring/utf8.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kLogBytes = std::size_t{50} * 1000 * 1000;

std::u16string FiftyMegabyteLog() {
    const std::array<std::u16string, 3> lines = {
        u"812.345678901234|50 متر کرال سینه(18 تا 25 سال)|علی\r\n",
        u"1000|50 متر قورباغه(18 تا 25 سال)|رضا\r\n",
        u"hand-typed note, 2024\r\n",
    };
    std::u16string log;
    std::size_t utf8Bytes = 0;
    for (std::size_t i = 0; utf8Bytes < kLogBytes; ++i) {
        const std::u16string& line = lines[i % lines.size()];
        log += line;
        utf8Bytes += scoring::EncodeUtf8(line).size();
    }
    return log;
}

double PlainWriteSeconds(const std::string& bytes) {
    const auto start = Clock::now();
    const int fd = ::open("plain.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("cannot create plain.txt");
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written <= 0) throw std::runtime_error("plain write failed");
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("plain fsync failed");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double SaveLogSeconds(const std::u16string& log) {
    const auto start = Clock::now();
    logfile::SaveLog(log);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The part of a save that is not writing: the log encoded in slices, as the save does,
// into memory that is used again and again.
double EncodingSeconds(const std::u16string& log) {
    const auto start = Clock::now();
    scoring::Utf8Slices slices(log);
    for (std::string_view slice = slices.next(); !slice.empty(); slice = slices.next()) {
        benchmark::DoNotOptimize(slice.data());
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs in a directory of its own beside the other temporary files, on the same disk.
class ScratchDirectory {
public:
    ScratchDirectory() : previous_(fs::current_path()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/bench_log.XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = fs::path(buffer.data());
        fs::current_path(path_);
    }
    ~ScratchDirectory() {
        fs::current_path(previous_);
        fs::remove_all(path_);
    }

private:
    fs::path previous_;
    fs::path path_;
};

enum class SaveWay { kReplaceByRename, kRewriteInPlace };

void BM_SaveLog50MBAgainstPlainWrite(benchmark::State& state, SaveWay way) {
    const std::u16string log = FiftyMegabyteLog();
    const std::string bytes = "\xEF\xBB\xBF" + scoring::EncodeUtf8(log);
    ScratchDirectory scratch;
    if (way == SaveWay::kRewriteInPlace) {
        // A hard link: every save must now keep both names on the one file.
        logfile::SaveLog(log);
        fs::create_hard_link("lines.txt", "second name of lines.txt");
    }
    double saveTotal = 0;
    double plainTotal = 0;
    double encodeTotal = 0;
    for ([[maybe_unused]] auto _ : state) {
        const double plain = PlainWriteSeconds(bytes);
        const double save = SaveLogSeconds(log);
        encodeTotal += EncodingSeconds(log);
        state.SetIterationTime(save);
        saveTotal += save;
        plainTotal += plain;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["save_ms"] = saveTotal / iterations * 1e3;
    state.counters["plain_write_ms"] = plainTotal / iterations * 1e3;
    state.counters["encoding_alone_ms"] = encodeTotal / iterations * 1e3;
    state.counters["save_over_plain"] = saveTotal / plainTotal;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_SaveLog50MBAgainstPlainWrite, ReplaceByRename, SaveWay::kReplaceByRename)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveLog50MBAgainstPlainWrite, RewriteInPlace, SaveWay::kRewriteInPlace)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
