// The Debian package: built by CPack from this build, unpacked into a scratch folder,
// its files and fields read back, and the packaged program started on a private X server.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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

}  // namespace

class PackageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsExactlyTheProgramAndItsDesktopFiles();
    void fields_data();
    void fields();
    void packagedProgramShowsItsWindow();

private:
    QString field(const QString& name) const {
        return QString::fromUtf8(Output("dpkg-deb", {"-f", package_, name})).trimmed();
    }

    QTemporaryDir scratch_;
    QString package_;
};

void PackageTest::initTestCase() {
    QVERIFY(scratch_.isValid());
    const QString out = scratch_.filePath("out");
    QVERIFY(!Output("cpack", {"--config", QStringLiteral(CPACK_CONFIG), "-B", out}).isEmpty());
    const QStringList packages = QDir(out).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    package_ = QDir(out).filePath(packages.front());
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
    };
    for (const char* size : {"16", "32", "48", "64", "128", "256"}) {
        expected << QString("/usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size, kAppId);
    }
    expected.sort();
    QCOMPARE(files, expected);
}

void PackageTest::fields_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mustContain");
    QTest::newRow("package") << "Package" << "swim-points";
    QTest::newRow("version") << "Version" << "1.0.0.0";
    QTest::newRow("maintainer") << "Maintainer" << "Swim Points developers";
    QTest::newRow("widgets from the binary") << "Depends" << "libqt6widgets6";
    QTest::newRow("gui and its image plugins") << "Depends" << "libqt6gui6";
    QTest::newRow("Persian letters") << "Recommends" << "fonts-noto-core";
    QTest::newRow("Qt's own texts translated") << "Recommends" << "qt6-translations-l10n";
}

void PackageTest::fields() {
    QFETCH(QString, name);
    QFETCH(QString, mustContain);
    const QString value = field(name);
    QVERIFY2(value.contains(mustContain), qPrintable(name + ": " + value));
}

void PackageTest::packagedProgramShowsItsWindow() {
    const QString root = scratch_.filePath("root");
    Output("dpkg-deb", {"-x", package_, root});
    const QString program = root + "/usr/bin/Points";
    QVERIFY(QFile::exists(program));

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

QTEST_GUILESS_MAIN(PackageTest)
#include "package_test.moc"
