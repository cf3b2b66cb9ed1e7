// SPDX-License-Identifier: MIT
#pragma once

// A private X server for one test program: Xvfb on a display number it picks itself,
// the environment for programs started on it, and helpers to run X tools there.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

class XvfbSession {
public:
    XvfbSession() = default;
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;
    ~XvfbSession() { stop(); }

    // Starts Xvfb with a US and a Persian keyboard group; false (with a warning) when it
    // did not come up.
    bool start();
    // Ends every process started through startProgram, then the server.
    void stop();

    // The environment of a program on this display: xcb, C.UTF-8 (so "." is the decimal
    // separator), a private runtime directory, and none of the Qt settings of a desktop
    // session (style, theme, scale, input method).
    const QProcessEnvironment& environment() const { return environment_; }

    // Runs a command on this display; returns its standard output. A non-zero exit is
    // reported as a warning unless the caller expects it, as in a search that may find
    // nothing.
    enum class Exit { MustSucceed, MayFail };
    QByteArray run(const QString& program, const QStringList& arguments,
                   Exit exit = Exit::MustSucceed) const;

    // The first visible window of a process, waiting for it up to 30 s; empty if none.
    QString waitForWindowOf(qint64 processId) const;
    // The first visible window that xdotool's search CRITERIA find, waiting for it up to
    // TIMEOUTMS; empty if none appears.
    QString waitForWindow(const QStringList& criteria, int timeoutMs) const;

    static constexpr int kTimeoutMs = 30000;

    // The programs of `programs` that are not on the PATH, joined by ", "; empty when all
    // are. A test skips, naming them, where something it runs is not installed.
    static QString missingPrograms(const QStringList& programs);
    // What every test on this server runs: the server and the tool that drives it.
    static QStringList requiredPrograms() { return {"Xvfb", "setxkbmap", "xdotool", "timeout"}; }

private:
    QTemporaryDir work_;
    QProcess server_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

// Ends a process: terminate, then kill if it does not go within five seconds.
void EndProcess(QProcess& process);
