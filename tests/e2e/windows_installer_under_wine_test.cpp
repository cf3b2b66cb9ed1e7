// SPDX-License-Identifier: MIT
// The Windows installer under Wine, as a user would run it without asking (/S): what it
// installs for that user, the Start-menu shortcut that starts the program in Documents, the
// entry among the installed programs, and an uninstall that leaves none of it.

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

// Three minutes for the registry query in uninstallEntry(); the wait for the saved file has its
// own limit of one minute.
constexpr int kTimeoutMs = 180000;
// HKCU is the current user's part of the registry, so an entry written for the whole machine would
// not be found here.
const QString kUninstallKey =
    QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SwimPoints");

}  // namespace

// Qt Test runs the slots in the order of their declaration, and these depend on it: they share one
// Wine prefix, where the first test installs, the next two look at what it installed and the last
// one removes it. Run alone, a later test would find nothing installed. A new test that needs the
// installed program belongs before the uninstall.
class WindowsInstallerUnderWineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installsForTheUserWithoutAsking();
    void listsItselfAmongTheInstalledPrograms_data();
    void listsItselfAmongTheInstalledPrograms();
    void theShortcutStartsTheProgramInDocuments();
    void uninstallsWithoutAskingAndLeavesNothing();
    void cleanupTestCase();

private:
    // The user's folders in the prefix, as Unix paths.
    QString userFolder() const;
    // Both this path and shortcut() build on userFolder(), so they too hold only once Wine has
    // created the prefix.
    QString installFolder() const { return userFolder() + "/AppData/Local/Programs/Swim Points"; }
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
    // wine() is asked separately from the list of missing programs, so the message names "wine"
    // when nothing else is missing. A skip here skips all the tests.
    if (!missing.isEmpty() || WineProgram::wine().isEmpty()) {
        QSKIP(
            qPrintable("not installed: " + (missing.isEmpty() ? QStringLiteral("wine") : missing)));
    }
    QVERIFY(work_.isValid());
    QVERIFY(x_.start());
    // A fresh prefix: nothing installed before.
    settings_.prefix = work_.filePath("prefix");

    // What the zip holds is what the installer must install.
    const QString unpacked = work_.filePath("zip");
    QVERIFY(UnpackZip(QStringLiteral(WINDOWS_ZIP), unpacked));
    const QDir folder(unpacked + "/" + QStringLiteral(WINDOWS_PACKAGE));
    for (QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
        // Relative paths, such as "Points.exe", can be joined both to the unpacked folder and to
        // the install folder.
        zipFiles_ << folder.relativeFilePath(files.next());
    }
    // Guards the comparison in the next test: with an empty list its loop would pass without
    // comparing a file.
    QVERIFY(zipFiles_.contains("Points.exe"));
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
    QTest::newRow("name") << "DisplayName" << "Swim Points";
    QTest::newRow("version") << "DisplayVersion" << QStringLiteral(SWIMPOINTS_VERSION);
    QTest::newRow("icon") << "DisplayIcon" << "\\Points.exe,0";
    // The quotation mark closes the quoted path, which has a space in "Swim Points"; /S must come
    // after it as an argument.
    QTest::newRow("quiet uninstall") << "QuietUninstallString" << "\\Uninstall.exe\" /S";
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

void WindowsInstallerUnderWineTest::theShortcutStartsTheProgramInDocuments() {
    // Started through its shortcut, the program saves an empty log into Documents.
    WineProgram program(x_, settings_);
    // Wine's `start /unix` opens a file given by its Unix path, here the shortcut. The working
    // folder passed is the test's own, so a file that turns up in Documents shows that the
    // shortcut set the folder.
    QVERIFY(program.start("start", {"/unix", shortcut()}, work_.path(), home()));
    const QString window = program.waitForWindow(QStringLiteral("^شرکت فناوری اطلاعات ساروکین$"));
    QVERIFY2(!window.isEmpty(), "the window did not appear");
    QThread::msleep(1000);
    x_.run("xdotool", {"mousemove", "--sync", "--window", window, QString::number(kSave.x),
                       QString::number(kSave.y), "click", "1"});
    const QString saved = userFolder() + "/Documents/lines.txt";
    // The click only sends the event; the program writes the file later, so its appearance is
    // polled for.
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(saved), qPrintable(saved), 60000);
    // Stopped before the next test, which expects the uninstaller to remove the whole install
    // folder.
    program.stop();
    QFile::remove(saved);  // the user's file, not the installer's: the uninstaller keeps it
}

void WindowsInstallerUnderWineTest::uninstallsWithoutAskingAndLeavesNothing() {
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
