// SPDX-License-Identifier: MIT
// The Windows installer under Wine, as a user would run it without asking (/S): what it
// installs for that user, the Start-menu shortcut that starts the program in Documents, the
// entry among the installed programs with the installed size, and an uninstall that leaves
// none of it; its refusal on a Windows older than 10; the texts of its pages; and an
// uninstall while the program runs, which removes nothing.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include "window_controls.h"
#include "wine_program.h"
#include "xvfb_session.h"

namespace {

constexpr int kTimeoutMs = 180000;
const QString kUninstallKey =
    QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SwimPoints");
const QString kWindowTitle = QStringLiteral("^شرکت فناوری اطلاعات ساروکین$");
// What NSIS's Abort makes an installer's exit code.
constexpr int kAbortedExitCode = 2;

// The texts a Windows program draws and the lines it adds to list views, read from Wine's
// messages (+font,+listview) as they are written.
class DrawnTexts {
public:
    explicit DrawnTexts(const QString& wineDebugLog) : log_(wineDebugLog) {}

    // Reads what has been written since; false while there is no log.
    bool update() {
        if (!log_.isOpen() && !log_.open(QIODevice::ReadOnly)) {
            return false;
        }
        pending_ += log_.readAll();
        const qsizetype end = pending_.lastIndexOf('\n');
        if (end < 0) {
            return true;
        }
        static const QRegularExpression text(
            ":trace:(font:NtGdiExtTextOutW|listview:LISTVIEW_InsertItemT) "
            ".*?L\"((?:[^\"\\\\]|\\\\.)*)\"");
        for (const QByteArray& line : pending_.left(end).split('\n')) {
            const QRegularExpressionMatch match = text.match(QString::fromLatin1(line));
            if (match.hasMatch()) {
                (match.captured(1).startsWith("font") ? drawn : listed) << match.captured(2);
            }
        }
        pending_.remove(0, end + 1);
        return true;
    }

    QStringList drawn;  // as Wine's messages write them: \\ for a backslash
    QStringList listed;

private:
    QFile log_;
    QByteArray pending_;
};

}  // namespace

class WindowsInstallerUnderWineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesWindowsOlderThan10();
    void installsForTheUserWithoutAsking();
    void listsItselfAmongTheInstalledPrograms_data();
    void listsItselfAmongTheInstalledPrograms();
    void tellsTheInstalledSize();
    void showsItsOwnNameAndNoOutputFolders();
    void theShortcutStartsTheProgramInDocuments();
    void keepsEverythingWhileTheProgramRuns();
    void uninstallsWithoutAskingAndLeavesNothing();
    void cleanupTestCase();

private:
    // The user's folders in the prefix, as Unix paths.
    QString userFolder() const;
    QString installFolder() const { return userFolder() + "/AppData/Local/Programs/Swim Points"; }
    // The installed folder as Windows names it.
    QString windowsInstallFolder() const {
        return R"(C:\users\)" + QFileInfo(userFolder()).fileName() +
               R"(\AppData\Local\Programs\Swim Points)";
    }
    // The zip's files and the uninstaller that are not in the installed folder.
    QStringList missingFiles() const;
    QString shortcut() const {
        return userFolder() +
               "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Swim Points.lnk";
    }
    // The installed-programs entry's values, as `reg query` prints them; empty without one.
    QString uninstallEntry() const;
    QString home() const { return work_.filePath("home"); }

    QTemporaryDir work_;
    XvfbSession x_;
    // Its prefix is filled in by initTestCase(); until then no path built from it is usable.
    WineSettings settings_;
    QStringList zipFiles_;  // what the zip holds, relative to its folder
};

QString WindowsInstallerUnderWineTest::userFolder() const {
    // Wine names the user's folder after the account running the test, so it is looked up. The
    // pattern drops exactly "Public" and would keep a name such as "Publican".
    const QStringList users = QDir(settings_.prefix + "/drive_c/users")
                                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                  .filter(QRegularExpression("^(?!Public$)"));
    // Without a user folder, value(0) is an empty string and the path ends in "users/", which
    // makes the later checks fail with a readable path.
    return settings_.prefix + "/drive_c/users/" + users.value(0);
}

QStringList WindowsInstallerUnderWineTest::missingFiles() const {
    QStringList missing;
    for (const QString& file : zipFiles_ + QStringList{"Uninstall.exe"}) {
        if (!QFile::exists(installFolder() + "/" + file)) {
            missing << file;
        }
    }
    return missing;
}

// Runs `reg query` in the installer's prefix and with the same home folder, since another prefix
// would have a registry of its own. A missing key makes the query exit with an error, which
// becomes the empty string that the uninstall test expects.
QString WindowsInstallerUnderWineTest::uninstallEntry() const {
    QProcess query;
    QProcessEnvironment environment = x_.environment();
    environment.insert("WINEPREFIX", settings_.prefix);
    // Turns off Wine's own debug messages.
    environment.insert("WINEDEBUG", "-all");
    environment.insert("HOME", home());
    query.setProcessEnvironment(environment);
    query.start(WineProgram::wine(), {"reg", "query", kUninstallKey});
    query.waitForFinished(kTimeoutMs);
    return query.exitCode() == 0 ? QString::fromUtf8(query.readAllStandardOutput()) : QString();
}

void WindowsInstallerUnderWineTest::initTestCase() {
    const QString missing = XvfbSession::missingPrograms(XvfbSession::requiredPrograms() +
                                                         WineProgram::requiredPrograms());
    if (!missing.isEmpty() || WineProgram::wine().isEmpty()) {
        QSKIP(
            qPrintable("not installed: " + (missing.isEmpty() ? QStringLiteral("wine") : missing)));
    }
    QVERIFY(work_.isValid());
    QVERIFY(x_.start());
    // A fresh prefix: nothing installed before, on the Windows the program needs (Wine's own
    // choice may be older).
    settings_.prefix = work_.filePath("prefix");
    settings_.windowsVersion = "win10";

    // What the zip holds is what the installer must install.
    const QString unpacked = work_.filePath("zip");
    QVERIFY(UnpackZip(QStringLiteral(WINDOWS_ZIP), unpacked));
    const QDir folder(unpacked + "/" + QStringLiteral(WINDOWS_PACKAGE));
    for (QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
        zipFiles_ << folder.relativeFilePath(files.next());
    }
    QVERIFY(zipFiles_.contains("Points.exe"));
}

void WindowsInstallerUnderWineTest::refusesWindowsOlderThan10() {
    // Wine gives a program the Windows version set for its file's name: Windows 7 to a copy.
    const QString setup = work_.filePath("setup-on-windows-7.exe");
    QVERIFY(QFile::copy(QStringLiteral(WINDOWS_SETUP), setup));
    WineProgram reg(x_, settings_);
    const QString settings = R"(HKCU\Software\Wine\AppDefaults\setup-on-windows-7.exe)";
    QCOMPARE(reg.exitCode("reg", {"add", settings, "/v", "Version", "/d", "win7", "/f"}, home()),
             0);
    WineProgram oldWindows(x_, settings_);
    QCOMPARE(oldWindows.exitCode(setup, {"/S"}, home()), kAbortedExitCode);
    QVERIFY2(!QFileInfo::exists(installFolder()), qPrintable(installFolder()));
    QVERIFY2(!QFile::exists(shortcut()), qPrintable(shortcut()));
    QCOMPARE(uninstallEntry(), QString());
}

void WindowsInstallerUnderWineTest::installsForTheUserWithoutAsking() {
    WineProgram setup(x_, settings_);
    QVERIFY(setup.runToTheEnd(QStringLiteral(WINDOWS_SETUP), {"/S"}, home()));
    // Goes from the zip to the installation: each file must be there with the same bytes. Files
    // that only the installer adds are not noticed by the loop, so the uninstaller and the
    // shortcut are checked by name after it.
    for (const QString& file : zipFiles_) {
        const QString installed = installFolder() + "/" + file;
        QVERIFY2(QFile::exists(installed), qPrintable(installed));
        QFile original(work_.filePath("zip/" WINDOWS_PACKAGE "/") + file);
        QFile copy(installed);
        QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        // A plain comparison, so that a failure names the file instead of printing its bytes.
        QVERIFY2(original.readAll() == copy.readAll(),
                 qPrintable(file + " differs from the zip's"));
    }
    QVERIFY(QFile::exists(installFolder() + "/Uninstall.exe"));
    QVERIFY2(QFile::exists(shortcut()), qPrintable(shortcut()));
}

// The expected texts are endings, because the values with a path begin with a folder that depends
// on the user.
void WindowsInstallerUnderWineTest::listsItselfAmongTheInstalledPrograms_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // One row a line, as a table: the formatter would break a row between two literals.
    // clang-format off
    QTest::newRow("name") << "DisplayName" << "Swim Points";
    QTest::newRow("version") << "DisplayVersion" << QStringLiteral(SWIMPOINTS_VERSION);
    QTest::newRow("icon") << "DisplayIcon" << "\\Points.exe,0";
    // The quotation mark closes the quoted path, which has a space in "Swim Points"; /S must come
    // after it as an argument.
    QTest::newRow("quiet uninstall") << "QuietUninstallString" << "\\Uninstall.exe\" /S";
    // clang-format on
}

void WindowsInstallerUnderWineTest::listsItselfAmongTheInstalledPrograms() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const QString entry = uninstallEntry();
    // Matches one line of the query's output, such as "DisplayName REG_SZ Swim Points", and
    // captures what follows the type. Only white space may precede the name, so a longer name that
    // ends the same way does not match.
    const QRegularExpression line("^\\s*" + value + "\\s+REG_SZ\\s+(.*)$",
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(entry);
    QVERIFY2(match.hasMatch(), qPrintable(entry));
    // Trimming removes the carriage return that a Windows line end leaves in the capture.
    QVERIFY2(match.captured(1).trimmed().endsWith(expected), qPrintable(match.captured(1)));
}

void WindowsInstallerUnderWineTest::tellsTheInstalledSize() {
    qint64 bytes = 0;
    int files = 0;
    for (QDirIterator file(installFolder(), QDir::Files, QDirIterator::Subdirectories);
         file.hasNext();) {
        bytes += file.nextFileInfo().size();
        ++files;
    }
    const QString entry = uninstallEntry();
    const QRegularExpressionMatch match =
        QRegularExpression(R"(^\s*EstimatedSize\s+REG_DWORD\s+0x([0-9a-fA-F]+)\s*$)",
                           QRegularExpression::MultilineOption)
            .match(entry);
    QVERIFY2(match.hasMatch(), qPrintable(entry));
    // In KiB, each file's size rounded up at most.
    const double estimated = match.captured(1).toUInt(nullptr, 16);
    const double installed = static_cast<double>(bytes) / 1024;
    QVERIFY2(estimated >= installed && estimated <= installed + files,
             qPrintable(QStringLiteral("%1 KiB given, %2 KiB installed in %3 files")
                            .arg(estimated)
                            .arg(installed)
                            .arg(files)));
}

void WindowsInstallerUnderWineTest::showsItsOwnNameAndNoOutputFolders() {
    // The installer as a user runs it, over the installed program, with Wine's record of
    // what it draws and adds to its progress list.
    WineSettings recorded = settings_;
    recorded.wineDebug = "+font,+listview";
    recorded.wineDebugLog = work_.filePath("setup-texts.log");
    WineProgram setup(x_, recorded);
    QVERIFY(setup.start(QStringLiteral(WINDOWS_SETUP), {}, work_.path(), home()));
    const QString window = setup.waitForWindow("^Swim Points Setup");
    QVERIFY2(!window.isEmpty(), "the installer's window did not appear");
    // Install, the folder page's default button; the last page comes by itself.
    x_.run("xdotool", {"key", "--window", window, "Return"});
    DrawnTexts texts(recorded.wineDebugLog);
    QTRY_VERIFY_WITH_TIMEOUT(texts.update() && texts.drawn.contains("Completing Swim Points Setup"),
                             60000);
    setup.stop();
    texts.update();

    // The record holds the progress lines: the checks below can see one.
    QVERIFY2(texts.listed.contains("Extract: Points.exe"), qPrintable(texts.listed.join('\n')));
    QVERIFY2(texts.drawn.contains("Swim Points " SWIMPOINTS_VERSION),
             qPrintable(texts.drawn.join('\n')));
    for (const QString& text : texts.drawn + texts.listed) {
        QVERIFY2(!text.contains("Nullsoft"), qPrintable(text));
        QVERIFY2(!text.startsWith("Output folder"), qPrintable(text));
    }
    QCOMPARE(missingFiles(), QStringList());
}

void WindowsInstallerUnderWineTest::theShortcutStartsTheProgramInDocuments() {
    // Started through its shortcut, the program saves an empty log into Documents.
    WineProgram program(x_, settings_);
    QVERIFY(program.start("start", {"/unix", shortcut()}, work_.path(), home()));
    const QString window = program.waitForWindow(kWindowTitle);
    QVERIFY2(!window.isEmpty(), "the window did not appear");
    QThread::msleep(1000);
    x_.run("xdotool", {"mousemove", "--sync", "--window", window, QString::number(kSave.x),
                       QString::number(kSave.y), "click", "1"});
    const QString saved = userFolder() + "/Documents/lines.txt";
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(saved), qPrintable(saved), 60000);
    program.stop();
    QFile::remove(saved);  // the user's file, not the installer's: the uninstaller keeps it
}

void WindowsInstallerUnderWineTest::keepsEverythingWhileTheProgramRuns() {
    WineProgram program(x_, settings_);
    QVERIFY(program.start(installFolder() + "/Points.exe", {}, work_.path(), home()));
    QVERIFY2(!program.waitForWindow(kWindowTitle).isEmpty(), "the window did not appear");

    // Run in its folder (_?=), the uninstaller's exit code is its own: otherwise a copy of it
    // goes on after it. NSIS takes the folder from the rest of the command line, and Wine
    // would put an argument with a space in it in quotes: the folder goes in word by word.
    WineProgram uninstall(x_, settings_);
    QCOMPARE(
        uninstall.exitCode(installFolder() + "/Uninstall.exe",
                           QStringList{"/S"} + ("_?=" + windowsInstallFolder()).split(' '), home()),
        kAbortedExitCode);
    QCOMPARE(missingFiles(), QStringList());
    QVERIFY2(QFile::exists(shortcut()), qPrintable(shortcut()));
    QVERIFY(!uninstallEntry().isEmpty());
    program.stop();
}

void WindowsInstallerUnderWineTest::uninstallsWithoutAskingAndLeavesNothing() {
    // Once the program has ended.
    WineProgram uninstall(x_, settings_);
    QVERIFY(uninstall.runToTheEnd(installFolder() + "/Uninstall.exe", {"/S"}, home()));
    // One file left behind would keep the folder in place and fail this check.
    QVERIFY2(!QFileInfo::exists(installFolder()), qPrintable(installFolder() + " is left"));
    QVERIFY2(!QFile::exists(shortcut()), qPrintable(shortcut() + " is left"));
    QCOMPARE(uninstallEntry(), QString());
}

void WindowsInstallerUnderWineTest::cleanupTestCase() {
    // The object is made only to call stop() with the prefix's settings, while the X server is
    // still running.
    WineProgram(x_, settings_).stop();
    x_.stop();
}

// The test itself needs no display: the programs it starts get theirs from the X session's
// environment.
QTEST_GUILESS_MAIN(WindowsInstallerUnderWineTest)
#include "windows_installer_under_wine_test.moc"
