// SPDX-License-Identifier: MIT
#include "wine_program.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Runs Windows programs through the run-under-wine script, in the one prefix named by the
// settings. start keeps its program in process_ and returns early, so waitForWindow comes after
// it; exitCode and runToTheEnd use a process of their own and block until it ends or times out.
// stop, which the destructor also calls, ends the prefix's server before process_. The X session
// is held by reference: it must outlive the object and be running before a program is started.
constexpr int kWineTimeoutMs = 180000;  // the first start of a prefix makes it
constexpr int kWindowTimeoutMs = 120000;

QString RunUnderWine() { return QStringLiteral(RUN_UNDER_WINE); }

}  // namespace

WineProgram::WineProgram(const XvfbSession& x, WineSettings settings)
    : x_(x), settings_(std::move(settings)) {}

QString WineProgram::wine() {
    for (const QString& candidate : {QStringLiteral("wine64"), QStringLiteral("wine")}) {
        QString found = QStandardPaths::findExecutable(candidate);
        if (!found.isEmpty()) {
            return found;
        }
    }
    const QString debian = QStringLiteral("/usr/lib/wine/wine64");
    return QFileInfo(debian).isExecutable() ? debian : QString();
}

QProcessEnvironment WineProgram::environment(const QString& home) const {
    QProcessEnvironment environment = x_.environment();
    environment.insert("HOME", home);
    environment.remove("QT_QPA_PLATFORM");  // the program's Qt is Windows's
    return environment;
}

// The script's options come first, then the prefix and the program, and the program's own
// arguments last: --this-display --dpi 96 --locale C.UTF-8, prefix, program, arguments. An empty
// Windows version or debug setting leaves its option out.
QStringList WineProgram::runArguments(const QString& program, const QStringList& arguments) const {
    QStringList options{"--this-display", "--dpi", QString::number(settings_.dotsPerInch),
                        "--locale", settings_.locale};
    if (!settings_.windowsVersion.isEmpty()) {
        options << "--windows-version" << settings_.windowsVersion;
    }
    if (!settings_.wineDebug.isEmpty()) {
        options << "--wine-debug" << settings_.wineDebug;
    }
    return options + QStringList{settings_.prefix, program} + arguments;
}

void WineProgram::setChannels(QProcess& process) const {
    if (settings_.wineDebugLog.isEmpty()) {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        // Only standard output is forwarded, which leaves standard error free for the file. Each
        // run with the same log starts it anew.
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.setStandardErrorFile(settings_.wineDebugLog);
    }
}

bool WineProgram::start(const QString& program, const QStringList& arguments,
                        const QString& workingFolder, const QString& home) {
    QDir().mkpath(home);
    process_.setProcessEnvironment(environment(home));
    process_.setWorkingDirectory(workingFolder);
    setChannels(process_);
    process_.start(RunUnderWine(), runArguments(program, arguments));
    // True means that the script runs, not that the program has a window; the prefix may still be
    // in the making.
    return process_.waitForStarted(kWineTimeoutMs);
}

bool UnpackZip(const QString& zip, const QString& folder) {
    if (!QDir().mkpath(folder)) {
        return false;
    }
    QProcess unzip;
    unzip.setWorkingDirectory(folder);
    // The command runs inside the folder, so a relative zip path would be looked up there; callers
    // need to pass an absolute one.
    unzip.start("cmake", {"-E", "tar", "xf", zip});
    return unzip.waitForFinished(XvfbSession::kTimeoutMs) &&
           unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
}

int WineProgram::exitCode(const QString& program, const QStringList& arguments,
                          const QString& home) {
    QDir().mkpath(home);
    QProcess process;
    process.setProcessEnvironment(environment(home));
    setChannels(process);
    process.start(RunUnderWine(), runArguments(program, arguments));
    // Covers a failed start, a timeout and a crash, where the process has no exit code of its own
    // to return.
    if (!process.waitForFinished(kWineTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        EndProcess(process);
        return -1;
    }
    return process.exitCode();
}

bool WineProgram::runToTheEnd(const QString& program, const QStringList& arguments,
                              const QString& home) {
    if (exitCode(program, arguments, home) != 0) {
        return false;
    }
    // wineserver -w returns when the last process of the prefix has ended.
    QProcess server;
    QProcessEnvironment environment = this->environment(home);
    // wineserver finds its server by the prefix, so this has to be the one the script was given.
    environment.insert("WINEPREFIX", settings_.prefix);
    server.setProcessEnvironment(environment);
    server.start(QFileInfo(wine()).dir().filePath("wineserver"), {"-w"});
    return server.waitForFinished(kWineTimeoutMs) && server.exitCode() == 0;
}

QString WineProgram::waitForWindow(const QString& name) const {
    return x_.waitForWindow({"--name", name}, kWindowTimeoutMs);
}

void WineProgram::stop() {
    // Wine's server ends every process of the prefix, the program's included.
    QProcess server;
    QProcessEnvironment environment = x_.environment();
    environment.insert("WINEPREFIX", settings_.prefix);
    server.setProcessEnvironment(environment);
    server.start(QFileInfo(wine()).dir().filePath("wineserver"), {"-k"});
    server.waitForFinished(XvfbSession::kTimeoutMs);
    // Ending process_ signals only the script started here, not the processes Wine started, so the
    // server is told to end those first.
    EndProcess(process_);
}
