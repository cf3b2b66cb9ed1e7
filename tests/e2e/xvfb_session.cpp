// SPDX-License-Identifier: MIT
#include "xvfb_session.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

bool XvfbSession::start() {
    if (!work_.isValid()) {
        qWarning() << "no temporary directory for Xvfb";
        return false;
    }
    // Xvfb writes the display it chose to fd 3; -noreset keeps the server up when the
    // program, its last client, closes.
    const QString displayFile = work_.filePath("display");
    server_.start("sh", {"-c",
                         "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "
                         "3>\"$0\"",
                         displayFile});
    if (!server_.waitForStarted(kTimeoutMs) ||
        !QTest::qWaitFor([&] { return QFile(displayFile).size() > 0; }, kTimeoutMs)) {
        qWarning() << "Xvfb did not start:" << server_.readAllStandardError();
        return false;
    }
    QFile display(displayFile);
    if (!display.open(QIODevice::ReadOnly)) {
        return false;
    }
    environment_.insert("DISPLAY", ":" + QString::fromLatin1(display.readAll()).trimmed());
    environment_.remove("WAYLAND_DISPLAY");
    // What a desktop session gives Qt (a style, a theme, a scale, an input method) is not
    // this display's: a program here starts as on a fresh one.
    for (const char* variable :
         {"QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
          "QT_USE_PHYSICAL_DPI", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_DEVICE_PIXEL_RATIO",
          "QT_IM_MODULE", "QT_IM_MODULES", "XMODIFIERS"}) {
        environment_.remove(QString::fromLatin1(variable));
    }
    environment_.insert("QT_QPA_PLATFORM", "xcb");
    environment_.insert("LC_ALL", "C.UTF-8");
    const QString runtime = work_.filePath("runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment_.insert("XDG_RUNTIME_DIR", runtime);
    // A test that runs in a D-Bus session of its own (dbus-run-session) keeps it. Elsewhere
    // the session's bus is the runtime folder's, which none is listening on: without it
    // libdbus would try to launch one through the X server (dbus-launch --autolaunch), which
    // a machine may or may not have, and whose failure leaks a buffer of libdbus's that the
    // leak checker of the sanitizer build then reports at exit.
    if (!environment_.contains("DBUS_SESSION_BUS_ADDRESS")) {
        environment_.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/bus");
    }
    // Persian letters in the keymap, on a second group, before any program starts: xdotool
    // types them by switching groups, which a program follows in the order of its events.
    // Without them xdotool rebinds a spare key for each letter and binds it back at once,
    // and a program that reads the keymap late, on a busy machine, misses the letter.
    QProcess keymap;
    keymap.setProcessEnvironment(environment_);
    keymap.start("setxkbmap", {"-layout", "us,ir"});
    if (!keymap.waitForFinished(kTimeoutMs) || keymap.exitStatus() != QProcess::NormalExit ||
        keymap.exitCode() != 0) {
        qWarning() << "setxkbmap failed:" << keymap.readAllStandardError();
        EndProcess(keymap);
        return false;
    }
    return true;
}

void XvfbSession::stop() { EndProcess(server_); }

QString XvfbSession::missingPrograms(const QStringList& programs) {
    QStringList missing;
    for (const QString& program : programs) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            missing << program;
        }
    }
    return missing.join(QStringLiteral(", "));
}

QByteArray XvfbSession::run(const QString& program, const QStringList& arguments, Exit exit) const {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(kTimeoutMs);
    if (finished && (exit == Exit::MayFail || process.exitCode() == 0)) {
        return process.readAllStandardOutput();
    }
    qWarning() << program << arguments << "failed:" << process.readAllStandardError();
    EndProcess(process);
    return {};
}

QString XvfbSession::waitForWindowOf(qint64 processId) const {
    return waitForWindow({"--pid", QString::number(processId)}, kTimeoutMs);
}

QString XvfbSession::waitForWindow(const QStringList& criteria, int timeoutMs) const {
    // Not xdotool's own wait (--sync): it ends on an X error where any window it reads goes
    // away meanwhile, as Wine's short-lived ones do. Each search is one look, repeated.
    const QDeadlineTimer deadline(timeoutMs);
    const QStringList search = QStringList{"search", "--onlyvisible"} + criteria;
    do {
        const QString found = QString::fromLatin1(run("xdotool", search, Exit::MayFail));
        if (const QString first = found.split('\n', Qt::SkipEmptyParts).value(0);
            !first.isEmpty()) {
            return first;
        }
        QThread::msleep(200);
    } while (!deadline.hasExpired());
    return {};
}

void EndProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}
