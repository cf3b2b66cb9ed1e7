// SPDX-License-Identifier: MIT
// The Windows resources as the linker will put them into Points.exe: points.rc compiled by
// windres into a .res file, read back here entry by entry. This proves, without a Windows
// build, that the .rc compiles, that the manifest lands as RT_MANIFEST 1 byte for byte, that
// the icon group holds every size, and what version the executable reports.

#include <cstdint>
#include <optional>

#include <QFile>
#include <QList>
#include <QTest>
#include <QVariant>

#include "resources/icon_sizes.h"

namespace {

constexpr std::uint16_t kRtIcon = 3;
constexpr std::uint16_t kRtGroupIcon = 14;
constexpr std::uint16_t kRtVersion = 16;
constexpr std::uint16_t kRtManifest = 24;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// project(VERSION) as the four numbers of a Windows version, missing ones as 0.
QList<std::uint32_t> projectVersion() {
    QList<std::uint32_t> parts;
    for (const QString& part : QStringLiteral(SWIMPOINTS_VERSION).split(u'.')) {
        parts << part.toUInt();
    }
    while (parts.size() < 4) {
        parts << 0;
    }
    return parts;
}

QString projectVersionText() {
    const QList<std::uint32_t> parts = projectVersion();
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}

class LittleEndian {
public:
    explicit LittleEndian(const QByteArray& bytes) : bytes_(bytes) {}
    qsizetype size() const { return bytes_.size(); }
    std::uint16_t u16(qsizetype at) const {
        return static_cast<std::uint16_t>(byte(at) | byte(at + 1) << 8);
    }
    std::uint32_t u32(qsizetype at) const {
        return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    }

private:
    std::uint32_t byte(qsizetype at) const {
        return at < bytes_.size() ? static_cast<unsigned char>(bytes_[at]) : 0;
    }
    const QByteArray& bytes_;
};

// A type or name of a resource: a number, or a text.
using ResourceId = QVariant;

struct Resource {
    ResourceId type;
    ResourceId name;
    QByteArray data;
};

qsizetype alignedTo4(qsizetype offset) { return (offset + 3) & ~qsizetype(3); }

// A type or name field: 0xFFFF then a number, or a zero-terminated UTF-16 text.
ResourceId readId(const QByteArray& bytes, qsizetype& at) {
    const LittleEndian read(bytes);
    if (read.u16(at) == 0xFFFF) {
        ResourceId id = static_cast<int>(read.u16(at + 2));
        at += 4;
        return id;
    }
    QString text;
    while (at + 1 < bytes.size() && read.u16(at) != 0) {
        text += QChar(read.u16(at));
        at += 2;
    }
    at += 2;
    return text;
}

// A .res file is a run of entries, each a header (data size, header size, type, name,
// data version, flags, language, version, characteristics) and the data, both padded to
// four bytes.
std::optional<QList<Resource>> parseRes(const QByteArray& bytes) {
    const LittleEndian read(bytes);
    QList<Resource> resources;
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const qsizetype dataSize = read.u32(at);
        const qsizetype headerSize = read.u32(at + 4);
        if (headerSize < 16 || at + headerSize + dataSize > bytes.size()) {
            return std::nullopt;
        }
        qsizetype field = at + 8;
        Resource resource;
        resource.type = readId(bytes, field);
        resource.name = readId(bytes, field);
        resource.data = bytes.mid(at + headerSize, dataSize);
        // The first entry is an empty marker with type and name 0.
        if (!(dataSize == 0 && resource.type == ResourceId(0))) {
            resources.append(resource);
        }
        at = alignedTo4(at + headerSize + dataSize);
    }
    return resources;
}

// One node of a VS_VERSIONINFO tree: length, value length, type, zero-terminated UTF-16 key,
// padding, value, padding, children.
struct VersionNode {
    QString key;
    QByteArray value;
    bool isText = false;
    QList<VersionNode> children;
};

// NOLINTNEXTLINE(misc-no-recursion): a version tree nests a few levels, each node in its parent
VersionNode parseVersionNode(const QByteArray& bytes, qsizetype at) {
    const LittleEndian read(bytes);
    const qsizetype end = at + read.u16(at);
    const qsizetype valueLength = read.u16(at + 2);
    VersionNode node;
    node.isText = read.u16(at + 4) == 1;
    qsizetype cursor = at + 6;
    while (cursor + 1 < end && read.u16(cursor) != 0) {
        node.key += QChar(read.u16(cursor));
        cursor += 2;
    }
    cursor = alignedTo4(cursor + 2);
    // Text values count their length in UTF-16 units, binary ones in bytes.
    const qsizetype valueBytes = node.isText ? 2 * valueLength : valueLength;
    node.value = bytes.mid(cursor, valueBytes);
    cursor = alignedTo4(cursor + valueBytes);
    while (cursor + 6 <= end) {
        const qsizetype childLength = read.u16(cursor);
        if (childLength == 0) {
            break;
        }
        node.children.append(parseVersionNode(bytes, cursor));
        cursor = alignedTo4(cursor + childLength);
    }
    return node;
}

QString textValue(const QByteArray& value) {
    QString text;
    const LittleEndian read(value);
    for (qsizetype at = 0; at + 1 < value.size() && read.u16(at) != 0; at += 2) {
        text += QChar(read.u16(at));
    }
    return text;
}

}  // namespace

class CompiledWindowsResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsResource_data();
    void holdsResource();
    void manifestIsTheManifestFile();
    void iconGroupListsSize_data();
    void iconGroupListsSize();
    void fixedVersionIsTheProjectVersion_data();
    void fixedVersionIsTheProjectVersion();
    void versionTextIs_data();
    void versionTextIs();

private:
    const Resource* find(const ResourceId& type, const ResourceId& name) const;
    QList<Resource> resources_;
};

void CompiledWindowsResourcesTest::initTestCase() {
    const QByteArray res = readFile(QStringLiteral(COMPILED_RES_FILE));
    QVERIFY2(!res.isEmpty(), "the compiled .res file is missing or empty");
    const std::optional<QList<Resource>> parsed = parseRes(res);
    QVERIFY2(parsed.has_value(), "the .res file is malformed");
    resources_ = *parsed;
}

const Resource* CompiledWindowsResourcesTest::find(const ResourceId& type,
                                                   const ResourceId& name) const {
    for (const Resource& resource : resources_) {
        if (resource.type == type && resource.name == name) {
            return &resource;
        }
    }
    return nullptr;
}

void CompiledWindowsResourcesTest::holdsResource_data() {
    QTest::addColumn<ResourceId>("type");
    QTest::addColumn<ResourceId>("name");

    QTest::newRow("manifest for process creation") << ResourceId(kRtManifest) << ResourceId(1);
    QTest::newRow("version block") << ResourceId(kRtVersion) << ResourceId(1);
    // Qt takes the default window icon from this name.
    QTest::newRow("icon group IDI_ICON1")
        << ResourceId(kRtGroupIcon) << ResourceId(QStringLiteral("IDI_ICON1"));
}

void CompiledWindowsResourcesTest::holdsResource() {
    QFETCH(ResourceId, type);
    QFETCH(ResourceId, name);

    const Resource* resource = find(type, name);
    QVERIFY2(resource != nullptr, qPrintable(QStringLiteral("no resource of type %1 named %2")
                                                 .arg(type.toString(), name.toString())));
    QVERIFY(!resource->data.isEmpty());
}

void CompiledWindowsResourcesTest::manifestIsTheManifestFile() {
    const Resource* manifest = find(ResourceId(kRtManifest), ResourceId(1));
    QVERIFY(manifest != nullptr);
    QCOMPARE(manifest->data,
             readFile(QStringLiteral(SWIMPOINTS_RESOURCES_DIR "/windows/points.manifest")));
}

void CompiledWindowsResourcesTest::iconGroupListsSize_data() {
    QTest::addColumn<int>("size");

    for (const int size : resources::kIconSizes) {
        QTest::addRow("%d px", size) << size;
    }
}

void CompiledWindowsResourcesTest::iconGroupListsSize() {
    QFETCH(int, size);

    const Resource* group = find(ResourceId(kRtGroupIcon), ResourceId(QStringLiteral("IDI_ICON1")));
    QVERIFY(group != nullptr);
    // GRPICONDIR: reserved, type 1, count; then 14-byte entries: width, height (0 for 256),
    // colours, reserved, planes, bits per pixel, bytes, id of the RT_ICON entry.
    const LittleEndian read(group->data);
    QCOMPARE(read.u16(2), std::uint16_t(1));
    const int count = read.u16(4);
    QCOMPARE(group->data.size(), qsizetype(6 + 14 * count));
    for (int index = 0; index < count; ++index) {
        const qsizetype entry = 6 + 14 * index;
        const int width = static_cast<unsigned char>(group->data[entry]);
        if ((width == 0 ? 256 : width) != size) {
            continue;
        }
        QCOMPARE(read.u16(entry + 6), std::uint16_t(32));
        const Resource* icon =
            find(ResourceId(kRtIcon), ResourceId(static_cast<int>(read.u16(entry + 12))));
        QVERIFY2(icon != nullptr, "the group names an icon image that is not there");
        QCOMPARE(icon->data.size(), qsizetype(read.u32(entry + 8)));
        return;
    }
    QFAIL("the icon group has no image of this size");
}

void CompiledWindowsResourcesTest::fixedVersionIsTheProjectVersion_data() {
    QTest::addColumn<int>("offset");

    // Offsets into VS_FIXEDFILEINFO, after its signature and structure version.
    QTest::newRow("file version") << 8;
    QTest::newRow("product version") << 16;
}

void CompiledWindowsResourcesTest::fixedVersionIsTheProjectVersion() {
    QFETCH(int, offset);

    const Resource* version = find(ResourceId(kRtVersion), ResourceId(1));
    QVERIFY(version != nullptr);
    const VersionNode root = parseVersionNode(version->data, 0);
    QCOMPARE(root.key, QStringLiteral("VS_VERSION_INFO"));
    QCOMPARE(root.value.size(), qsizetype(52));
    const LittleEndian read(root.value);
    QCOMPARE(read.u32(0), std::uint32_t(0xFEEF04BD));
    // Each version is two 32-bit words: major.minor, then build.revision.
    const QList<std::uint32_t> expected = projectVersion();
    QCOMPARE(read.u32(offset), expected[0] << 16 | expected[1]);
    QCOMPARE(read.u32(offset + 4), expected[2] << 16 | expected[3]);
}

void CompiledWindowsResourcesTest::versionTextIs_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("file version") << QStringLiteral("FileVersion") << projectVersionText();
    QTest::newRow("product version") << QStringLiteral("ProductVersion") << projectVersionText();
    QTest::newRow("product name") << QStringLiteral("ProductName") << QStringLiteral("Swim Points");
    QTest::newRow("original file name")
        << QStringLiteral("OriginalFilename") << QStringLiteral("Points.exe");
}

void CompiledWindowsResourcesTest::versionTextIs() {
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const Resource* version = find(ResourceId(kRtVersion), ResourceId(1));
    QVERIFY(version != nullptr);
    const VersionNode root = parseVersionNode(version->data, 0);
    for (const VersionNode& fileInfo : root.children) {
        if (fileInfo.key != QStringLiteral("StringFileInfo")) {
            continue;
        }
        for (const VersionNode& table : fileInfo.children) {
            for (const VersionNode& entry : table.children) {
                if (entry.key == key) {
                    QVERIFY(entry.isText);
                    QCOMPARE(textValue(entry.value), expected);
                    return;
                }
            }
        }
    }
    QFAIL(qPrintable(QStringLiteral("the version block has no %1").arg(key)));
}

QTEST_GUILESS_MAIN(CompiledWindowsResourcesTest)
#include "compiled_windows_resources_test.moc"
