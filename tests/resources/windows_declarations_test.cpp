// SPDX-License-Identifier: MIT
// The settings the Windows executable declares, checked in the files the Windows build
// compiles into it: the manifest (resolution awareness, themed controls, no elevation, the
// supported systems), the version block of the .rc and the icon it names.

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QList>
#include <QRegularExpression>
#include <QTest>
#include <QVariantMap>
#include <QXmlStreamReader>

#include "resources/icon_sizes.h"

namespace {

// The directory macro has to expand to a plain string literal, since it is joined with "/windows"
// at compile time. Every path below is built from it, so the checks don't depend on the working
// directory.
const QString kWindowsDir = QStringLiteral(SWIMPOINTS_RESOURCES_DIR "/windows");

// A file that can't be opened and an empty file both come back as an empty array. Callers that
// need to tell a missing file from wrong content must check for emptiness first.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// One start tag flattened out of the tree. Names are local names without a prefix, parentName is
// the direct parent and is empty for the root, and text is the element's own character data,
// without that of its children.
struct ManifestElement {
    QString namespaceUri;
    QString name;
    QString parentName;
    QVariantMap attributes;
    QString text;
};

// Only used for failure messages. All values go into one arg() call, so a "%1" inside an attribute
// or text is not taken for a placeholder.
QString describe(const ManifestElement& element) {
    QStringList attributes;
    for (auto it = element.attributes.cbegin(); it != element.attributes.cend(); ++it) {
        attributes << it.key() + u'=' + it.value().toString();
    }
    return QStringLiteral("<%1 xmlns=%2 in %3> %4 \"%5\"")
        .arg(element.name, element.namespaceUri, element.parentName, attributes.join(u' '),
             element.text);
}

// project(VERSION) as the four numbers of a Windows version, missing ones as 0.
QStringList projectVersion() {
    // A version "1.2" becomes 1, 2, 0, 0. A version with more than four parts is not shortened.
    QStringList parts = QStringLiteral(SWIMPOINTS_VERSION).split(u'.');
    while (parts.size() < 4) {
        parts << QStringLiteral("0");
    }
    return parts;
}

// The .rc without its // comments, so that a comment can neither satisfy nor hide a check.
QString rcStatements() {
    QString text = QString::fromLatin1(readFile(kWindowsDir + QStringLiteral("/points.rc")));
    // The match stops before the newline, so line breaks survive and the ^ and $ of the patterns
    // still find the statements' lines.
    text.remove(QRegularExpression(QStringLiteral("//[^\\n]*")));
    return text;
}

// Returns the first group of the first match, so the pattern needs a capturing group. Without a
// match the result is empty.
QString rcCapture(const QString& pattern) {
    const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
    return expression.match(rcStatements()).captured(1);
}

// The .rc names its files relative to its own folder.
const QString kIconStatement = QStringLiteral(R"re(^\s*IDI_ICON1\s+ICON\s+"([^"]+)"\s*$)re");
// Type 24 is RT_MANIFEST; the .rc includes no Windows header, where the name
// RT_MANIFEST would silently become a custom type of that name.
const QString kManifestStatement = QStringLiteral(R"re(^\s*1\s+24\s+"([^"]+)"\s*$)re");

}  // namespace

// Qt Test runs initTestCase first, which parses the manifest once into the members; the manifest
// tests then only read them. The tests of the .rc share no state and read the file anew each time.
// Each slot ending in _data supplies the rows for the slot of the same name without that ending.
class WindowsDeclarationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void manifestIsWellFormed();
    void manifestDeclares_data();
    void manifestDeclares();
    void rcDeclares_data();
    void rcDeclares();
    void rcIsPlainAscii();
    void rcNamesExistingFile_data();
    void rcNamesExistingFile();
    void iconFileHoldsSize_data();
    void iconFileHoldsSize();

private:
    // In document order, so an element always comes after the one that encloses it.
    QList<ManifestElement> manifestElements_;
    // Empty when the parser reached the end of the manifest without an error.
    QString manifestError_;
    // Namespace, name and manifestVersion of the outermost element, separated by spaces.
    QString manifestRoot_;
};

void WindowsDeclarationsTest::initTestCase() {
    const QByteArray manifest = readFile(kWindowsDir + QStringLiteral("/points.manifest"));
    QVERIFY2(!manifest.isEmpty(), "points.manifest is missing or empty");

    QXmlStreamReader reader(manifest);
    // Indexes rather than pointers, because appending to manifestElements_ may move its elements.
    QList<qsizetype> open;  // indexes of the elements enclosing the reader's position
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ManifestElement element;
            element.namespaceUri = reader.namespaceUri().toString();
            element.name = reader.name().toString();
            // The new element is not yet on the stack here, so the last entry is its parent.
            element.parentName = open.isEmpty() ? QString() : manifestElements_[open.back()].name;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                element.attributes.insert(attribute.name().toString(),
                                          attribute.value().toString());
            }
            // Nothing is open only at the outermost element.
            if (open.isEmpty()) {
                manifestRoot_ =
                    element.namespaceUri + u' ' + element.name + u' ' +
                    element.attributes.value(QStringLiteral("manifestVersion")).toString();
            }
            manifestElements_.append(element);
            // Must follow the append: the index is that of the element just added, and later text
            // and children refer to it.
            open.append(manifestElements_.size() - 1);
        } else if (reader.isCharacters() && !open.isEmpty()) {
            // Appended, not assigned: child elements, comments or the reader itself can split an
            // element's text into several pieces.
            manifestElements_[open.back()].text += reader.text().toString();
        } else if (reader.isEndElement()) {
            // An empty tag such as <a/> also yields an end element, so each start is matched by
            // one removal.
            open.removeLast();
        }
    }
    // atEnd() is also true after an error, so the loop ends there too. The error is kept for
    // manifestIsWellFormed instead of failing here, because a failure in initTestCase would skip
    // all the tests.
    if (reader.hasError()) {
        manifestError_ =
            QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    }
}

void WindowsDeclarationsTest::manifestIsWellFormed() {
    QVERIFY2(manifestError_.isEmpty(), qPrintable(manifestError_));
    // A root without manifestVersion leaves a trailing space and nothing after it, so it fails
    // this comparison as well.
    QCOMPARE(manifestRoot_, QStringLiteral("urn:schemas-microsoft-com:asm.v1 assembly 1.0"));
}

// Attributes list only what must be present, and a null text means that the text is not checked.
void WindowsDeclarationsTest::manifestDeclares_data() {
    QTest::addColumn<QString>("namespaceUri");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QVariantMap>("attributes");
    QTest::addColumn<QString>("text");

    const QString asmV1 = QStringLiteral("urn:schemas-microsoft-com:asm.v1");
    const QString asmV3 = QStringLiteral("urn:schemas-microsoft-com:asm.v3");
    const QString compatibility = QStringLiteral("urn:schemas-microsoft-com:compatibility.v1");

    QTest::newRow("per-monitor resolution awareness, version 2")
        << QStringLiteral("http://schemas.microsoft.com/SMI/2016/WindowsSettings")
        << QStringLiteral("dpiAwareness") << QStringLiteral("windowsSettings") << QVariantMap()
        << QStringLiteral("PerMonitorV2");
    QTest::newRow("per-monitor resolution awareness before Windows 10 1607")
        << QStringLiteral("http://schemas.microsoft.com/SMI/2005/WindowsSettings")
        << QStringLiteral("dpiAware") << QStringLiteral("windowsSettings") << QVariantMap()
        << QStringLiteral("true/pm");
    QTest::newRow("themed common controls 6.0.0.0")
        << asmV1 << QStringLiteral("assemblyIdentity") << QStringLiteral("dependentAssembly")
        << QVariantMap{{QStringLiteral("type"), QStringLiteral("win32")},
                       {QStringLiteral("name"),
                        QStringLiteral("Microsoft.Windows.Common-Controls")},
                       {QStringLiteral("version"), QStringLiteral("6.0.0.0")},
                       {QStringLiteral("publicKeyToken"), QStringLiteral("6595b64144ccf1df")}}
        << QString();
    // Shares its element name and namespace with the common controls row; only the parent,
    // assembly instead of dependentAssembly, tells the two apart.
    QTest::newRow("the program's own identity and version")
        << asmV1 << QStringLiteral("assemblyIdentity") << QStringLiteral("assembly")
        << QVariantMap{{QStringLiteral("type"), QStringLiteral("win32")},
                       {QStringLiteral("name"), QStringLiteral("io.github.swimpoints.SwimPoints")},
                       {QStringLiteral("version"), projectVersion().join(u'.')}}
        << QString();
    QTest::newRow("runs as invoker, no elevation")
        << asmV3 << QStringLiteral("requestedExecutionLevel")
        << QStringLiteral("requestedPrivileges")
        << QVariantMap{{QStringLiteral("level"), QStringLiteral("asInvoker")},
                       {QStringLiteral("uiAccess"), QStringLiteral("false")}}
        << QString();

    const QList<std::pair<const char*, QString>> systems{
        {"supports Windows Vista", QStringLiteral("{e2011457-1546-43c5-a5fe-008deee3d3f0}")},
        {"supports Windows 7", QStringLiteral("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}")},
        {"supports Windows 8", QStringLiteral("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}")},
        {"supports Windows 8.1", QStringLiteral("{1f676c76-80e1-4239-95bb-83d0f6d0da78}")},
        {"supports Windows 10", QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")},
    };
    for (const auto& [row, id] : systems) {
        QTest::newRow(row) << compatibility << QStringLiteral("supportedOS")
                           << QStringLiteral("application")
                           << QVariantMap{{QStringLiteral("Id"), id}} << QString();
    }
}

// Passes as soon as one element fits the row entirely. Elements with the right name that fail
// elsewhere are collected, so that the message shows what the manifest has instead.
void WindowsDeclarationsTest::manifestDeclares() {
    QFETCH(QString, namespaceUri);
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QVariantMap, attributes);
    QFETCH(QString, text);

    QStringList candidates;
    for (const ManifestElement& element : std::as_const(manifestElements_)) {
        if (element.name != name) {
            continue;
        }
        candidates << describe(element);
        // isNull(), not isEmpty(): a row could still demand an empty text by passing a non-null
        // empty string.
        bool matches = element.namespaceUri == namespaceUri && element.parentName == parentName &&
                       (text.isNull() || element.text == text);
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            // An absent attribute yields an invalid QVariant, which differs from any expected
            // string. Attributes the row doesn't mention are ignored.
            matches = matches && element.attributes.value(it.key()) == it.value();
        }
        if (matches) {
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no matching <%1>; found: %2")
                         .arg(name, candidates.isEmpty() ? QStringLiteral("none")
                                                         : candidates.join(QStringLiteral("; ")))));
}

void WindowsDeclarationsTest::rcDeclares_data() {
    QTest::addColumn<QString>("pattern");

    // The version of project(VERSION), as four numbers and as text.
    const QString numbers = projectVersion().join(QStringLiteral(R"re(\s*,\s*)re"));
    // The dots are escaped so that they match only dots: 1.2 gives 1\.2\.0\.0, while the numeric
    // form above allows blanks around its commas.
    const QString text = projectVersion().join(QStringLiteral(R"re(\.)re"));
    // Like the other patterns, it is anchored at both ends, so extra tokens on the line make it
    // fail. The \s* before $ also takes the carriage return of a CRLF file.
    QTest::newRow("file version numbers")
        << QStringLiteral(R"re(^\s*FILEVERSION\s+%1\s*$)re").arg(numbers);
    QTest::newRow("product version numbers")
        << QStringLiteral(R"re(^\s*PRODUCTVERSION\s+%1\s*$)re").arg(numbers);
    QTest::newRow("file version text")
        << QStringLiteral(R"re(^\s*VALUE\s+"FileVersion"\s*,\s*"%1"\s*$)re").arg(text);
    QTest::newRow("product version text")
        << QStringLiteral(R"re(^\s*VALUE\s+"ProductVersion"\s*,\s*"%1"\s*$)re").arg(text);
    QTest::newRow("product name") << QStringLiteral(
        R"re(^\s*VALUE\s+"ProductName"\s*,\s*"Swim Points"\s*$)re");
    QTest::newRow("original file name")
        << QStringLiteral(R"re(^\s*VALUE\s+"OriginalFilename"\s*,\s*"Points\.exe"\s*$)re");
    QTest::newRow("file description")
        << QStringLiteral(R"re(^\s*VALUE\s+"FileDescription"\s*,\s*"[^"]+"\s*$)re");
    // The string block and the translation entry must name the same language and code page.
    QTest::newRow("strings in U.S. English, Unicode")
        << QStringLiteral(R"re(^\s*BLOCK\s+"040904B0"\s*$)re");
    // The same pair as in the block name 040904B0: language 0x0409, then code page 0x04B0, which
    // is 4 * 256 + 11 * 16 = 1200 in decimal.
    QTest::newRow("translation U.S. English, Unicode")
        << QStringLiteral(R"re(^\s*VALUE\s+"Translation"\s*,\s*0x0409\s*,\s*1200\s*$)re");
    QTest::newRow("an application") << QStringLiteral(R"re(^\s*FILETYPE\s+0x1L?\s*$)re");
    QTest::newRow("the manifest as RT_MANIFEST 1") << kManifestStatement;
    QTest::newRow("the icon") << kIconStatement;
}

void WindowsDeclarationsTest::rcDeclares() {
    QFETCH(QString, pattern);

    // The multiline option lets ^ and $ match at every line; without it they would match only at
    // the ends of the whole text.
    const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
    // An invalid pattern never matches, and would otherwise be reported as a statement lacking in
    // the .rc.
    QVERIFY(expression.isValid());
    QVERIFY2(expression.match(rcStatements()).hasMatch(),
             qPrintable(QStringLiteral("points.rc lacks ") + pattern));
}

void WindowsDeclarationsTest::rcIsPlainAscii() {
    // rc reads a file without a code-page pragma in the build machine's ANSI code page.
    const QByteArray rc = readFile(kWindowsDir + QStringLiteral("/points.rc"));
    // Without this a missing file would pass, as the loop would have no bytes to check.
    QVERIFY(!rc.isEmpty());
    for (qsizetype index = 0; index < rc.size(); ++index) {
        // The cast matters where char is signed: the byte 0xE9 would be -23 there and count as
        // less than 0x80. The raw bytes are checked, comments included.
        QVERIFY2(static_cast<unsigned char>(rc[index]) < 0x80,
                 qPrintable(QStringLiteral("byte %1 is not ASCII").arg(index)));
    }
}

void WindowsDeclarationsTest::rcNamesExistingFile_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expectedFile");

    QTest::newRow("icon") << kIconStatement
                          << QStringLiteral(SWIMPOINTS_RESOURCES_DIR "/icons/swimpoints.ico");
    QTest::newRow("manifest") << kManifestStatement
                              << kWindowsDir + QStringLiteral("/points.manifest");
}

void WindowsDeclarationsTest::rcNamesExistingFile() {
    QFETCH(QString, statement);
    QFETCH(QString, expectedFile);

    const QString named = rcCapture(statement);
    // An empty name would leave the path of the folder itself and give a misleading message below.
    QVERIFY(!named.isEmpty());
    const QFileInfo file(kWindowsDir + u'/' + named);
    QVERIFY2(file.isFile(), qPrintable(file.filePath() + QStringLiteral(" does not exist")));
    // Canonical paths resolve ".." and symbolic links, so a relative spelling in the .rc compares
    // equal to the expected path. They are empty for a missing file, but the check above rules
    // that out for the named one, so two empty paths can't pass as equal.
    QCOMPARE(file.canonicalFilePath(), QFileInfo(expectedFile).canonicalFilePath());
}

void WindowsDeclarationsTest::iconFileHoldsSize_data() {
    QTest::addColumn<int>("size");

    for (const int size : resources::kIconSizes) {
        QTest::addRow("%d px", size) << size;
    }
}

void WindowsDeclarationsTest::iconFileHoldsSize() {
    QFETCH(int, size);

    // Opens the icon the .rc names, not a fixed path, so the sizes are checked in the file that is
    // compiled in.
    QImageReader reader(kWindowsDir + u'/' + rcCapture(kIconStatement), "ico");
    QVERIFY2(reader.imageCount() > 0, qPrintable(reader.errorString()));
    QStringList found;
    for (int index = 0; index < reader.imageCount(); ++index) {
        // An icon file holds several images; the reader has to be moved to each one before it is
        // read.
        QVERIFY(reader.jumpToImage(index));
        const QImage image = reader.read();
        // An unreadable image fails the test even if the wanted size would come later in the file.
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        if (image.size() == QSize(size, size)) {
            QVERIFY(image.hasAlphaChannel());
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            // The first image of the wanted size decides; the ones after it are not read for this
            // row.
            return;
        }
        found << QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    }
    QFAIL(qPrintable(QStringLiteral("no %1 px image in the icon file, only %2")
                         .arg(size)
                         .arg(found.join(u' '))));
}

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in
// this .cpp and not in a header.
QTEST_MAIN(WindowsDeclarationsTest)
#include "windows_declarations_test.moc"
