// SPDX-License-Identifier: MIT
#include "expected_log_file.h"

#include <array>

#include <QByteArray>
#include <QFile>

namespace soak {
namespace {

// FNV-1a, 64 bits: enough to tell a wrong file from the right one, and it runs in pieces.
constexpr std::uint64_t kHashStart = 14695981039346656037ULL;
constexpr std::uint64_t kHashPrime = 1099511628211ULL;

std::uint64_t HashOn(std::uint64_t hash, const char* bytes, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
        // would flip the upper bits of the hash. The product wraps modulo 2^64.
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kHashPrime;
    }
    return hash;
}

}  // namespace

void ExpectedLogFile::clear() {
    hash_ = kHashStart;
    size_ = 0;
    // The byte-order mark is hashed and counted like any other content, so a log without lines has
    // size 3.
    add("\xEF\xBB\xBF", 3);
}

void ExpectedLogFile::addLine(const QString& line) {
    // The size counts UTF-8 bytes, not code units: a line holding one "é" adds 2 bytes and 2 for
    // its ending.
    const QByteArray bytes = line.toUtf8() + "\r\n";
    add(bytes.constData(), bytes.size());
}

void ExpectedLogFile::add(const char* bytes, std::int64_t count) {
    // Hashing carries on from the stored state, so only the order of the bytes matters, not how
    // they are split into calls.
    hash_ = HashOn(hash_, bytes, count);
    size_ += count;
}

QString ExpectedLogFile::differenceFrom(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
    }
    std::uint64_t hash = kHashStart;
    std::int64_t size = 0;
    std::array<char, std::size_t{1} << 16> buffer{};
    // Both the end of the file (0) and a read error (-1) end the loop, so an error shows only
    // through the size and hash compared below.
    for (qint64 read = 0; (read = file.read(buffer.data(), buffer.size())) > 0;) {
        hash = HashOn(hash, buffer.data(), read);
        size += read;
    }
    if (size != size_ || hash != hash_) {
        return QStringLiteral(
                   "the file holds %1 bytes (hash %2), the log's lines make %3 bytes (hash %4)")
            .arg(size)
            .arg(hash, 16, 16, QChar(u'0'))
            .arg(size_)
            .arg(hash_, 16, 16, QChar(u'0'));
    }
    return {};
}

}  // namespace soak
