// SPDX-License-Identifier: MIT
#pragma once

// A Windows program under Wine on a test's private X server (XvfbSession), in a Wine
// prefix of the test's own, made by tools/run-under-wine.sh with a resolution and a locale.

#include <QProcess>
#include <QString>
#include <QStringList>

#include "xvfb_session.h"

// Unpacks ZIP into FOLDER, made if need be, as a user's unzip would; false if it fails.
bool UnpackZip(const QString& zip, const QString& folder);

struct WineSettings {
    QString prefix;              // the prefix's folder (made on first use)
    int dotsPerInch = 96;        // for a new prefix
    QString locale = "C.UTF-8";  // Wine takes the Windows locale from the name
    QString windowsVersion{};    // for a new prefix, in Wine's names; empty: Wine's
    // Wine's messages of these channels (WINEDEBUG) go to wineDebugLog, in place of none.
    QString wineDebug{};
    QString wineDebugLog{};
    // (Each field has an initializer, so that a caller may give only the first ones.)
};

class WineProgram {
public:
    WineProgram(const XvfbSession& x, WineSettings settings);
    WineProgram(const WineProgram&) = delete;
    WineProgram& operator=(const WineProgram&) = delete;
    ~WineProgram() { stop(); }

    // Starts PROGRAM (a Unix path) with ARGUMENTS in WORKING_FOLDER; with HOME set to
    // HOME, so that the prefix's Documents and other shell folders are made there and not
    // in the home folder of whoever runs the tests.
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               const QString& home);
    // Runs a program to its end and waits for every process it left in the prefix (an
    // uninstaller copies itself and goes on after its first process ends).
    bool runToTheEnd(const QString& program, const QStringList& arguments, const QString& home);
    // Runs a program to its end, without waiting for others in the prefix: its exit code, or
    // -1 where it did not end by itself.
    int exitCode(const QString& program, const QStringList& arguments, const QString& home);
    // The first visible window whose title matches NAME (a regular expression), waiting for
    // it; empty if none appears.
    QString waitForWindow(const QString& name) const;
    // Ends the program and the prefix's Wine server with everything it still runs.
    void stop();

    const WineSettings& settings() const { return settings_; }

    // What these tests run beyond the X server's tools.
    static QStringList requiredPrograms() { return {"Xvfb", "xdotool", "timeout", "flock"}; }
    // Wine itself, which Debian installs outside PATH; empty when there is none.
    static QString wine();

private:
    QProcessEnvironment environment(const QString& home) const;
    // tools/run-under-wine.sh's arguments for PROGRAM, and where its messages go.
    QStringList runArguments(const QString& program, const QStringList& arguments) const;
    void setChannels(QProcess& process) const;

    const XvfbSession& x_;
    WineSettings settings_;
    QProcess process_;
};
