// SPDX-License-Identifier: MIT
#pragma once

// What "lines.txt" must hold after the presses so far, kept as a running hash and a size
// rather than a copy, so that checking the file costs the soak run no memory of its own.

#include <cstdint>

#include <QString>

namespace soak {

class ExpectedLogFile {
public:
    ExpectedLogFile() { clear(); }

    // Back to a log with no lines: the file is then the byte-order mark alone.
    void clear();

    // One result line and its CR LF.
    void addLine(const QString& line);

    std::int64_t size() const { return size_; }

    // Empty when the file holds exactly the expected bytes, else what differs.
    QString differenceFrom(const QString& path) const;

private:
    void add(const char* bytes, std::int64_t count);

    std::uint64_t hash_ = 0;
    std::int64_t size_ = 0;
};

}  // namespace soak
