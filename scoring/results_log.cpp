// SPDX-License-Identifier: MIT
#include "results_log.h"

#include <algorithm>
#include <functional>

#include "file_replace.h"
#include "utf8.h"

namespace scoring {
namespace {

constexpr char16_t kFieldSeparator = u'|';
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kSliceLength = std::size_t{16} * 1024;  // code units: at most 48 KB of UTF-8

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The file's content piece by piece: the byte-order mark, then the log encoded a slice at
// a time. A long log is never copied whole: fresh memory for a 50 MB copy costs more
// than writing the file. A slice never ends between the two halves of a surrogate pair,
// so the bytes are exactly those of the whole log encoded at once.
class LogFileContent {
public:
    explicit LogFileContent(std::u16string_view log) : rest_(log) {}

    std::string_view operator()() {
        if (!byteOrderMarkGiven_) {
            byteOrderMarkGiven_ = true;
            return kUtf8ByteOrderMark;
        }
        std::size_t length = std::min(rest_.size(), kSliceLength);
        if (length < rest_.size() && IsHighSurrogate(rest_[length - 1])) --length;
        encoded_ = EncodeUtf8(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return encoded_;
    }

private:
    std::u16string_view rest_;
    bool byteOrderMarkGiven_ = false;
    std::string encoded_;
};

}  // namespace

std::u16string ResultLine(const std::u16string& pointsText, const std::u16string& eventLabel,
                          const std::u16string& personLabel) {
    std::u16string line;
    line.reserve(pointsText.size() + eventLabel.size() + personLabel.size() + 2);
    line += pointsText;
    line += kFieldSeparator;
    line += eventLabel;
    line += kFieldSeparator;
    line += personLabel;
    return line;
}

bool LogIsEmptyOrEndsWithBreak(std::u16string_view log) {
    return log.empty() || log.ends_with(kLogLineBreak);
}

std::u16string LogAppendText(bool logIsEmptyOrEndsWithBreak, const std::u16string& line) {
    std::u16string text;
    text.reserve(line.size() + kLogLineBreak.size());
    if (logIsEmptyOrEndsWithBreak) {
        text += line;
        text += kLogLineBreak;
    } else {
        text += kLogLineBreak;
        text += line;
    }
    return text;
}

void AppendLogLine(std::u16string& log, const std::u16string& line) {
    log += LogAppendText(LogIsEmptyOrEndsWithBreak(log), line);
}

void SaveLog(const std::u16string& log) {
    LogFileContent content(log);
    ReplaceFileContents(kLogFileName, std::ref(content));
}

}  // namespace scoring
