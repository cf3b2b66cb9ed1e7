// SPDX-License-Identifier: MIT
// The Debian package: built by CPack from this build, unpacked into a scratch folder,
// its files and fields read back, and the packaged program started on a private X server;
// lintian's verdict on it; and a whole life as a system sees it: installed by dpkg into a
// scratch root with a database of its own, started from its desktop entry, removed and
// purged without a trace.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "resources/icon_sizes.h"
#include "xvfb_session.h"

namespace {

const QString kAppId = "io.github.swimpoints.SwimPoints";

// Runs a command to its end and returns its standard output; fails the test otherwise.
QByteArray Output(const QString& program, const QStringList& arguments, int timeoutMs = 300000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << "failed:" << process.readAllStandardOutput()
                   << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

// The keys of the [Desktop Entry] group of a desktop entry file (no localised keys needed).
QMap<QString, QString> DesktopEntry(const QString& path) {
    QFile file(path);
    QMap<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly)) {
        return keys;
    }
    bool inEntry = false;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == QStringLiteral("[Desktop Entry]");
        } else if (inEntry && line.contains(u'=') && !line.startsWith(u'#')) {
            keys.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
        }
    }
    return keys;
}

// Every file, link and folder under root, as paths relative to it, sorted.
QStringList EntriesUnder(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        entries << QDir(root).relativeFilePath(it.next());
    }
    entries.sort();
    return entries;
}

// The status dpkg keeps of the package in the database under root; empty when it knows
// nothing of it.
QString StatusUnder(const QString& root) {
    QProcess query;
    query.start("dpkg-query",
                {"--root=" + root, "--show", "--showformat=${Status}", "swim-points"});
    query.waitForFinished();
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

// dpkg looks on the PATH for the system programs it runs (ldconfig, start-stop-daemon); a
// user other than root usually has no sbin folder on it.
void PutSystemFoldersOnPath() {
    QStringList path = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString folder : {"/usr/local/sbin", "/usr/sbin", "/sbin"}) {
        if (!path.contains(folder)) path << folder;
    }
    qputenv("PATH", path.join(u':').toLocal8Bit());
}

}  // namespace

class PackageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsExactlyTheProgramAndItsDesktopFiles();
    void fields_data();
    void fields();
    void descriptionIsOneWrappedText();
    void packagedProgramShowsItsWindow();
    void programIsHardened_data();
    void programIsHardened();
    void manualPageHasNoLintFinding();
    void lintianFindsNoErrorOrWarning();
    void installsStartsFromItsDesktopEntryAndUninstalls();

private:
    QString field(const QString& name) const {
        return QString::fromUtf8(Output("dpkg-deb", {"-f", package_, name})).trimmed();
    }

    QTemporaryDir scratch_;
    QString package_;
    QString unpacked_;  // the package's files, as dpkg-deb -x puts them
};

// Skips the running test, naming what it runs that is not installed.
#define SKIP_UNLESS_INSTALLED(...)                                              \
    do {                                                                        \
        const QString missing = XvfbSession::missingPrograms(__VA_ARGS__);      \
        if (!missing.isEmpty()) QSKIP(qPrintable("not installed: " + missing)); \
    } while (false)

void PackageTest::initTestCase() {
    PutSystemFoldersOnPath();
    SKIP_UNLESS_INSTALLED(QStringList{"cpack", "dpkg", "dpkg-deb", "dpkg-query"});
    QVERIFY(scratch_.isValid());
    const QString out = scratch_.filePath("out");
    QVERIFY(!Output("cpack", {"--config", QStringLiteral(CPACK_CONFIG), "-B", out}).isEmpty());
    const QStringList packages = QDir(out).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    package_ = QDir(out).filePath(packages.front());
    unpacked_ = scratch_.filePath("root");
    QVERIFY(QProcess::execute("dpkg-deb", {"-x", package_, unpacked_}) == 0);
}

void PackageTest::holdsExactlyTheProgramAndItsDesktopFiles() {
    QStringList files;
    for (const QByteArray& line : Output("dpkg-deb", {"--contents", package_}).split('\n')) {
        if (line.startsWith('-')) {  // regular files; directories start with 'd'
            files << QString::fromUtf8(line.mid(line.indexOf("./") + 1));
        }
    }
    files.sort();
    QStringList expected = {
        "/usr/bin/Points",
        "/usr/share/applications/" + kAppId + ".desktop",
        "/usr/share/metainfo/" + kAppId + ".metainfo.xml",
        "/usr/share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "/usr/share/man/man1/Points.1.gz",
        "/usr/share/doc/swim-points/copyright",
        "/usr/share/doc/swim-points/changelog.gz",
    };
    for (const int size : resources::kIconSizes) {
        expected << QString("/usr/share/icons/hicolor/%1x%1/apps/%2.png")
                        .arg(QString::number(size), kAppId);
    }
    expected.sort();
    QCOMPARE(files, expected);
}

void PackageTest::fields_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mustContain");
    // One row a line, as a table: the formatter would break a row between two literals.
    // clang-format off
    QTest::newRow("package") << "Package" << "swim-points";
    QTest::newRow("version of the project") << "Version" << SWIMPOINTS_VERSION;
    QTest::newRow("maintainer") << "Maintainer" << "Swim Points developers";
    QTest::newRow("widgets from the binary") << "Depends" << "libqt6widgets6";
    QTest::newRow("gui and its image plugins") << "Depends" << "libqt6gui6";
    QTest::newRow("Persian letters") << "Recommends" << "fonts-noto-core";
    QTest::newRow("Qt's own texts translated") << "Recommends" << "qt6-translations-l10n";
    // clang-format on
}

void PackageTest::fields() {
    QFETCH(QString, name);
    QFETCH(QString, mustContain);
    const QString value = field(name);
    QVERIFY2(value.contains(mustContain), qPrintable(name + ": " + value));
}

void PackageTest::descriptionIsOneWrappedText() {
    // A CMake list given where one text was meant shows as ';' at the start of lines.
    const QStringList lines = field("Description").split(u'\n');
    QVERIFY2(lines.size() > 1, "no extended description");
    for (const QString& line : lines) {
        QVERIFY2(!line.contains(u';'), qPrintable(line));
        QVERIFY2(line.size() <= 80, qPrintable(line));
    }
}

void PackageTest::packagedProgramShowsItsWindow() {
    const QString program = unpacked_ + "/usr/bin/Points";
    QVERIFY(QFile::exists(program));

    SKIP_UNLESS_INSTALLED(XvfbSession::requiredPrograms());
    XvfbSession x;
    QVERIFY(x.start());
    QProcess points;
    points.setProcessEnvironment(x.environment());
    points.setWorkingDirectory(scratch_.path());
    points.start(program, {});
    QVERIFY(points.waitForStarted(XvfbSession::kTimeoutMs));
    const QString window = x.waitForWindowOf(points.processId());
    QVERIFY2(!window.isEmpty(), "the packaged program showed no window");
    const QString geometry = QString::fromLatin1(x.run("xdotool", {"getwindowgeometry", window}));
    QVERIFY2(geometry.contains("571x467"), qPrintable(geometry));

    x.run(QStringLiteral(CLOSE_WINDOW), {window});
    QVERIFY(points.waitForFinished(XvfbSession::kTimeoutMs));
    QCOMPARE(points.exitCode(), 0);
    EndProcess(points);
}

void PackageTest::programIsHardened_data() {
    QTest::addColumn<QString>("readelfOption");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("present");
    // clang-format off
    QTest::newRow("position-independent") << "--file-header" << R"(Type:\s+DYN)" << true;
    QTest::newRow("marked as an executable") << "--dynamic" << R"(FLAGS_1\).*\bPIE\b)" << true;
    QTest::newRow("symbols bound at start") << "--dynamic" << R"(\(FLAGS\).*\bBIND_NOW\b)" << true;
    QTest::newRow("relocations read-only") << "--program-headers" << R"(\bGNU_RELRO\b)" << true;
    QTest::newRow("stack protector") << "--dyn-syms" << R"(\b__stack_chk_fail\b)" << true;
    QTest::newRow("fortified library calls") << "--dyn-syms" << R"(\b__\w+_chk\b)" << true;
    QTest::newRow("no library search path") << "--dynamic" << R"(\((RPATH|RUNPATH)\))" << false;
    // clang-format on
}

// What Debian's hardening flags make of a binary, read from the packaged program itself.
void PackageTest::programIsHardened() {
    QFETCH(QString, readelfOption);
    QFETCH(QString, pattern);
    QFETCH(bool, present);
    const QString program = unpacked_ + "/usr/bin/Points";
    const QString report = QString::fromUtf8(Output("readelf", {"--wide", readelfOption, program}));
    QVERIFY2(!report.isEmpty(), "readelf read nothing of the program");
    QCOMPARE(QRegularExpression(pattern).match(report).hasMatch(), present);
}

void PackageTest::manualPageHasNoLintFinding() {
    const QString page = unpacked_ + "/usr/share/man/man1/Points.1.gz";
    QVERIFY(QFile::exists(page));
    QProcess mandoc;
    mandoc.start("mandoc", {"-Tlint", "-W", "all", page});
    QVERIFY2(mandoc.waitForStarted(), "mandoc is not installed (tools/install-packages.sh)");
    QVERIFY(mandoc.waitForFinished(60000));
    const QString findings =
        QString::fromUtf8(mandoc.readAllStandardOutput() + mandoc.readAllStandardError());
    QVERIFY2(findings.isEmpty(), qPrintable(findings));
    QCOMPARE(mandoc.exitCode(), 0);
}

void PackageTest::lintianFindsNoErrorOrWarning() {
    // Tags are printed one a line as "E: package: tag ...", "W: ...", "I: ...", "P: ...";
    // information and pedantic notes are allowed, errors and warnings are not, and neither
    // is a note of missing hardening at any level.
    SKIP_UNLESS_INSTALLED(QStringList{"lintian"});
    QProcess lintian;
    lintian.start("lintian", {"--fail-on", "error,warning", "--display-info", "--tag-display-limit",
                              "0", package_});
    QVERIFY(lintian.waitForStarted());
    QVERIFY(lintian.waitForFinished(300000));
    const QString report = QString::fromUtf8(lintian.readAllStandardOutput());
    const QString errors = QString::fromUtf8(lintian.readAllStandardError());
    QStringList faults;
    for (const QString& line : report.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("E: ")) || line.startsWith(QStringLiteral("W: ")) ||
            line.contains(QStringLiteral(": hardening-"))) {
            faults << line;
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(lintian.exitStatus(), QProcess::NormalExit);
    QVERIFY2(lintian.exitCode() == 0, qPrintable(report + errors));
}

void PackageTest::installsStartsFromItsDesktopEntryAndUninstalls() {
    SKIP_UNLESS_INSTALLED(XvfbSession::requiredPrograms() + QStringList{"xprop"});
    // A scratch system: an empty dpkg database under root. The Qt libraries the package
    // depends on are this machine's own, so its dependencies are not asked of that database.
    const QString root = scratch_.filePath("system");
    const QString database = root + "/var/lib/dpkg";
    for (const char* folder : {"info", "updates", "triggers"}) {
        QVERIFY(QDir().mkpath(database + '/' + folder));
    }
    for (const char* file : {"status", "available"}) {
        QFile empty(database + '/' + file);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    const QStringList dpkg = {"--root=" + root, "--log=" + scratch_.filePath("dpkg.log"),
                              "--force-not-root", "--force-depends"};
    const QStringList dbEntries = EntriesUnder(root);

    QVERIFY(!Output("dpkg", dpkg + QStringList{"--install", package_}).isEmpty());
    QCOMPARE(StatusUnder(root), QStringLiteral("install ok installed"));

    // The desktop entry as a menu reads it: the program it starts, its icon, its window class.
    const QMap<QString, QString> entry =
        DesktopEntry(root + "/usr/share/applications/" + kAppId + ".desktop");
    QCOMPARE(entry.value("Type"), QStringLiteral("Application"));
    const QString command = entry.value("Exec").section(u' ', 0, 0);
    QVERIFY2(!command.isEmpty() && !command.contains(u'/'), qPrintable(entry.value("Exec")));
    const QString program = root + "/usr/bin/" + command;  // found on the PATH of the system
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    const QString icon = entry.value("Icon");
    QVERIFY(!icon.isEmpty());
    QVERIFY(QFile::exists(root + "/usr/share/icons/hicolor/scalable/apps/" + icon + ".svg"));
    QVERIFY(QFile::exists(root + "/usr/share/icons/hicolor/48x48/apps/" + icon + ".png"));
    const QString windowClass = entry.value("StartupWMClass");
    QVERIFY2(!windowClass.isEmpty(), "no StartupWMClass: docks cannot match the window");

    XvfbSession x;
    QVERIFY(x.start());
    QProcess points;
    points.setProcessEnvironment(x.environment());
    points.setWorkingDirectory(scratch_.path());
    points.start(program, entry.value("Exec").split(u' ', Qt::SkipEmptyParts).mid(1));
    QVERIFY(points.waitForStarted(XvfbSession::kTimeoutMs));
    const QString window = x.waitForWindowOf(points.processId());
    QVERIFY2(!window.isEmpty(), "the program started from its desktop entry showed no window");
    // WM_CLASS(STRING) = "instance", "class": the class is what StartupWMClass names.
    const QString wmClass = QString::fromUtf8(x.run("xprop", {"-id", window, "WM_CLASS"}));
    const QRegularExpressionMatch classes =
        QRegularExpression(R"re(= "([^"]*)", "([^"]*)")re").match(wmClass);
    QVERIFY2(classes.hasMatch(), qPrintable(wmClass));
    QCOMPARE(classes.captured(2), windowClass);
    x.run(QStringLiteral(CLOSE_WINDOW), {window});
    QVERIFY(points.waitForFinished(XvfbSession::kTimeoutMs));
    QCOMPARE(points.exitCode(), 0);
    EndProcess(points);

    // Removed and purged, the package leaves nothing behind but dpkg's own records.
    QVERIFY(!Output("dpkg", dpkg + QStringList{"--purge", "swim-points"}).isEmpty());
    QStringList left;
    for (const QString& path : EntriesUnder(root)) {
        if (!dbEntries.contains(path) && !path.startsWith(QStringLiteral("var/lib/dpkg/"))) {
            left << path;
        }
    }
    QVERIFY2(left.isEmpty(), qPrintable("left behind: " + left.join(", ")));
    const QString status = StatusUnder(root);
    QVERIFY2(status.isEmpty() || status.endsWith(QStringLiteral(" not-installed")),
             qPrintable(status));
}

QTEST_GUILESS_MAIN(PackageTest)
#include "package_test.moc"
