// SPDX-License-Identifier: MIT
#pragma once

// The logs of the killed-save test on Windows: an earlier file and a new log of a few
// megabytes each, so that a save takes long enough to be killed inside its write, and
// different in every line, so that a file that is some of each tells itself apart.

#include <string>

inline constexpr int kKillTestLines = 60'000;

// The new log, as the window holds it.
inline std::u16string KillTestNewLog() {
    std::u16string log;
    for (int i = 0; i < kKillTestLines; ++i) {
        std::string number = std::to_string(i);
        log += u"1000|50 متر پروانه(18 تا 25 سال)|علی ";
        log.append(number.begin(), number.end());
        log += u"\r\n";
    }
    return log;
}

// The earlier file, as a save wrote it: the byte order mark, then UTF-8.
inline std::string KillTestEarlierFile() {
    std::string file = "\xEF\xBB\xBF";
    for (int i = 0; i < kKillTestLines; ++i) {
        // "850|100 متر آزاد|رضا <i>"
        file +=
            "850|100 \xD9\x85\xD8\xAA\xD8\xB1 \xD8\xA2\xD8\xB2\xD8\xA7\xD8\xAF|"
            "\xD8\xB1\xD8\xB6\xD8\xA7 " +
            std::to_string(i) + "\r\n";
    }
    return file;
}
