#include "results_log.h"

#include "file_replace.h"
#include "utf8.h"

namespace scoring {
namespace {

constexpr char16_t kFieldSeparator = u'|';
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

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
    return logIsEmptyOrEndsWithBreak ? line + kLogLineBreak : kLogLineBreak + line;
}

void AppendLogLine(std::u16string& log, const std::u16string& line) {
    log += LogAppendText(LogIsEmptyOrEndsWithBreak(log), line);
}

void SaveLog(const std::u16string& log) {
    const std::string text = EncodeUtf8(log);
    ReplaceFileContents(kLogFileName, {kUtf8ByteOrderMark, text});
}

}  // namespace scoring
