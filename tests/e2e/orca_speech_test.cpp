// SPDX-License-Identifier: MIT
// The real program as a blind user meets it: Orca, the screen reader, on a private X
// server (with openbox, so that windows take the focus as on a desktop) and in the private
// D-Bus session the test runs in (dbus-run-session), speaking to speech-dispatcher's dummy
// module; the program driven by keyboard only, and what Orca would say read from its debug
// log ("SPEECH OUTPUT: '...'"). Each step waits, up to a bound, for the words it expects,
// and reads only what Orca said after its key was pressed.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "spoken_names.h"
#include "tests/support/freestyle_example.h"
#include "tests/support/window_design.h"
#include "xvfb_session.h"

namespace {

constexpr int kTimeoutMs = XvfbSession::kTimeoutMs;
const QString kBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString kDummySpeech = QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_dummy");

using spoken::kCalculate;
using spoken::kCaption;
using spoken::kEventList;
using spoken::kPersonList;
using testsupport::design::Part;
using testsupport::design::Time;
const QString kPointsSaid = spoken::kPointsName + ": " + testsupport::freestyle::kPoints;
const QString kBaseTimeSaid = spoken::kBaseRow + ": 00:20.30";

// Orca's words for a field, a list and a button that take the focus.
QString FieldSaid(Time time, Part part) { return spoken::FieldName(time, part) + " text."; }
QString ListSaid(const QString& list) { return list + " editable combo box."; }
QString ButtonSaid(const QString& button) { return button + " push button."; }

// Orca's settings folder: speech through speech-dispatcher (its default), and the debug
// log line-buffered, so that each line is in the file as soon as Orca has said it (Orca's
// own --debug-file keeps them in a buffer until it ends).
bool WriteOrcaSettings(const QString& folder, const QString& log) {
    QFile customizations(QDir(folder).filePath("orca-customizations.py"));
    if (!QDir().mkpath(folder) || !customizations.open(QIODevice::WriteOnly)) {
        return false;
    }
    QString quoted = log;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    customizations.write(
        "import orca.debug as debug\n"
        "debug.debugLevel = debug.LEVEL_INFO\n"
        "debug.eventDebugLevel = debug.LEVEL_OFF\n"
        "debug.debugFile = open('" +
        quoted.toUtf8() + "', 'w', buffering=1)\n");
    return true;
}

// speech-dispatcher's dummy module, playing into ALSA's null device: nothing is heard and
// nothing needs a sound card.
bool WriteSpeechSettings(const QString& configHome) {
    const QString folder = QDir(configHome).filePath("speech-dispatcher");
    QFile settings(QDir(folder).filePath("speechd.conf"));
    if (!QDir().mkpath(folder) || !settings.open(QIODevice::WriteOnly)) {
        return false;
    }
    settings.write(
        "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
        "DefaultModule dummy\n"
        "AudioOutputMethod \"alsa\"\n"
        "AudioALSADevice \"null\"\n");
    return true;
}

}  // namespace

class OrcaSpeechTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theWindowOpensOnItsFirstField();
    void eachFieldIsSpokenWithItsRowAndUnit_data();
    void eachFieldIsSpokenWithItsRowAndUnit();
    void flatReviewReadsTheListsAsShown();
    void choosingAnEventSaysTheBaseTime();
    void choosingAPersonSaysThePerson();
    void calculateSaysThePointsWhereTheFocusIs();
    void whereAmIOnCalculateReachesThePoints();
    void flatReviewReadsThePointsAboveTheLists();
    void errorBoxSaysItsTitleAndMessage();
    void eachNoticeWasSaidOnce();
    void cleanupTestCase();

private:
    // Orca's log after `from` (a position in it), and what Orca said there, one entry a
    // speech.
    QString loggedSince(qint64 from) const;
    static QStringList Speeches(const QString& logged);
    QStringList saidSince(qint64 from) const { return Speeches(loggedSince(from)); }
    qint64 mark() const { return QFileInfo(log_).size(); }
    // Waits until Orca has said, after `from`, each of `words` in this order; each is a
    // whole speech or, ending in "…", its start.
    bool heard(qint64 from, const QStringList& words) const;
    // Presses keys through xdotool (its arguments), then waits for the words.
    bool press(const QStringList& xdotool, const QStringList& words) const;
    // A line of flat review as Orca reads it on a key of its desktop layout: keypad 8
    // (KP_Up) the line at the focus, keypad 7 (KP_Home) the line above.
    QString flatReview(const QString& key) const;
    QString flatReviewLine() const { return flatReview("KP_Up"); }

    QTemporaryDir work_;
    QString log_;
    qint64 beforeProgram_ = 0;
    XvfbSession x_;
    QProcess busLauncher_;
    QProcess windowManager_;
    QProcess orca_;
    QProcess program_;
};

QString OrcaSpeechTest::loggedSince(qint64 from) const {
    QFile file(log_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QStringList OrcaSpeechTest::Speeches(const QString& logged) {
    // "SPEECH OUTPUT: 'words'" and then the voice: "{...}", "[...]" or nothing.
    static const QRegularExpression speech(QStringLiteral("SPEECH OUTPUT: '(.*)'\\s*(\\[|\\{|$)"));
    QStringList said;
    for (const QString& line : logged.split(u'\n')) {
        const QRegularExpressionMatch match = speech.match(line);
        if (match.hasMatch()) {
            said.append(match.captured(1).trimmed());
        }
    }
    return said;
}

bool OrcaSpeechTest::heard(qint64 from, const QStringList& words) const {
    const auto inOrder = [&] {
        qsizetype next = 0;
        for (const QString& speech : saidSince(from)) {
            if (next == words.size()) {
                break;
            }
            const QString& wanted = words.at(next);
            if (wanted.endsWith(u'…') ? speech.startsWith(wanted.chopped(1)) : speech == wanted) {
                ++next;
            }
        }
        return next == words.size();
    };
    if (QTest::qWaitFor(inOrder, kTimeoutMs)) {
        return true;
    }
    qWarning(R"(waited for "%s"; Orca said "%s")", qPrintable(words.join(R"(", ")")),
             qPrintable(saidSince(from).join(R"(", ")")));
    return false;
}

bool OrcaSpeechTest::press(const QStringList& xdotool, const QStringList& words) const {
    const qint64 from = mark();
    x_.run("xdotool", xdotool);
    return heard(from, words);
}

QString OrcaSpeechTest::flatReview(const QString& key) const {
    const qint64 from = mark();
    x_.run("xdotool", {"key", key});
    // The line is the first speech after Orca has taken the key as its command.
    QString line;
    const bool read = QTest::qWaitFor(
        [&] {
            const QString logged = loggedSince(from);
            const qsizetype handled = logged.indexOf(QStringLiteral("INFO: Handler is "));
            const QStringList said = handled < 0 ? QStringList() : Speeches(logged.mid(handled));
            line = said.value(0);
            return !said.isEmpty();
        },
        kTimeoutMs);
    if (!read) {
        qWarning("no flat-review line; Orca said \"%s\"",
                 qPrintable(saidSince(from).join("\", \"")));
    }
    return line;
}

void OrcaSpeechTest::initTestCase() {
    if (qEnvironmentVariableIsSet("SWIMPOINTS_NO_PRIVATE_SESSION_BUS")) {
        QSKIP("not installed: dbus-run-session (no private D-Bus session to run in)");
    }
    QStringList missing;
    const QString programs = XvfbSession::missingPrograms(
        XvfbSession::requiredPrograms() + QStringList{"orca", "openbox", "speech-dispatcher"});
    if (!programs.isEmpty()) {
        missing << programs;
    }
    for (const QString& file : {kBusLauncher, kDummySpeech}) {
        if (!QFile::exists(file)) {
            missing << file;
        }
    }
    if (!missing.isEmpty()) {
        QSKIP(qPrintable("not installed: " + missing.join(", ")));
    }
    QVERIFY(work_.isValid());
    log_ = work_.filePath("orca.log");
    QVERIFY(x_.start());

    // Orca, speech-dispatcher and the program find their settings and keep their state in
    // this test's folders, none of the user's.
    QProcessEnvironment environment = x_.environment();
    for (const char* folder : {"home", "config", "data", "cache", "orca", "program"}) {
        QVERIFY(QDir(work_.path()).mkpath(folder));
    }
    environment.insert("HOME", work_.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", work_.filePath("config"));
    environment.insert("XDG_DATA_HOME", work_.filePath("data"));
    environment.insert("XDG_CACHE_HOME", work_.filePath("cache"));
    environment.insert("GSETTINGS_BACKEND", "memory");
    QVERIFY(WriteOrcaSettings(work_.filePath("orca"), log_));
    QVERIFY(WriteSpeechSettings(work_.filePath("config")));

    busLauncher_.setProcessEnvironment(environment);
    busLauncher_.start(kBusLauncher, {"--launch-immediately"});
    QVERIFY(busLauncher_.waitForStarted(kTimeoutMs));
    windowManager_.setProcessEnvironment(environment);
    windowManager_.start("openbox", {});
    QVERIFY(windowManager_.waitForStarted(kTimeoutMs));

    orca_.setProcessEnvironment(environment);
    orca_.setProcessChannelMode(QProcess::MergedChannels);
    orca_.start("orca", {"--user-prefs", work_.filePath("orca")});
    QVERIFY(orca_.waitForStarted(kTimeoutMs));
    // Orca refuses to start while another Orca of the same user runs.
    QVERIFY2(heard(0, {"Screen reader on."}), orca_.readAll().constData());

    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    program_.setProcessEnvironment(environment);
    program_.setWorkingDirectory(work_.filePath("program"));
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    beforeProgram_ = mark();
    program_.start(QStringLiteral(PROGRAM), {});
    QVERIFY(program_.waitForStarted(kTimeoutMs));
    QVERIFY(heard(beforeProgram_, {kCaption + " frame."}));
}

// The window takes the focus, and its first field with it.
void OrcaSpeechTest::theWindowOpensOnItsFirstField() {
    QVERIFY(
        heard(beforeProgram_, {kCaption + " frame.", FieldSaid(Time::kBase, Part::kHundredths)}));
}

// The Tab order through the fields, each heard with its row and unit the first time too,
// and the swim time typed (Orca echoes each key).
void OrcaSpeechTest::eachFieldIsSpokenWithItsRowAndUnit_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("said");
    const auto tab = [](const char* tag, const QString& said, const char* typed = nullptr) {
        QTest::newRow(tag) << QStringList{"key", "Tab"} << QStringList{said};
        if (typed != nullptr) {
            const QString text = QString::fromLatin1(typed);
            QTest::newRow(qPrintable(QString(tag) + " typed"))
                << QStringList{"type", text} << QStringList{text.right(1)};
        }
    };
    using testsupport::freestyle::kSwimTime;
    tab("base seconds", FieldSaid(Time::kBase, Part::kSeconds));
    tab("calculate", ButtonSaid(kCalculate));
    tab("base minutes", FieldSaid(Time::kBase, Part::kMinutes));
    tab("swim minutes", FieldSaid(Time::kSwim, Part::kMinutes), kSwimTime[2].text);
    tab("swim seconds", FieldSaid(Time::kSwim, Part::kSeconds), kSwimTime[1].text);
    tab("swim hundredths", FieldSaid(Time::kSwim, Part::kHundredths), kSwimTime[0].text);
    tab("event list", ListSaid(kEventList));
}

void OrcaSpeechTest::eachFieldIsSpokenWithItsRowAndUnit() {
    QFETCH(QStringList, keys);
    QFETCH(QStringList, said);
    QVERIFY(press(keys, said));
}

// The row of the lists, read by flat review while neither has an entry chosen: each shows
// its prompt.
void OrcaSpeechTest::flatReviewReadsTheListsAsShown() {
    const QString line = flatReviewLine();
    QVERIFY2(line.contains(kEventList) && line.contains(kPersonList), qPrintable(line));
}

// The first event, chosen with the Down key: Orca says the entry, then the base time it
// filled in; flat review then reads the entry where the prompt was, and the list keeps its
// purpose as its name. (Each flat review starts at a control the focus has just reached,
// as Orca's review starts anew from the focus.)
void OrcaSpeechTest::choosingAnEventSaysTheBaseTime() {
    using testsupport::freestyle::kEvent;
    QVERIFY(press({"key", "Down"}, {kEvent, "notification " + kBaseTimeSaid + "."}));
    QVERIFY(press({"key", "Tab"}, {ListSaid(kPersonList)}));
    QVERIFY(press({"key", "Shift+Tab"}, {ListSaid(kEventList)}));
    const QString line = flatReviewLine();
    QVERIFY2(line.contains(kEvent) && line.contains(kPersonList) && !line.contains(kEventList),
             qPrintable(line));
}

void OrcaSpeechTest::choosingAPersonSaysThePerson() {
    using testsupport::freestyle::kPerson;
    QVERIFY(press({"key", "Tab"}, {ListSaid(kPersonList)}));
    QVERIFY(press({"key", "Down"}, {kPerson}));
    QVERIFY(press({"key", "Shift+Tab"}, {ListSaid(kEventList)}));
    const QString line = flatReviewLine();
    QVERIFY2(line.contains(kPerson) && line.contains(testsupport::freestyle::kEvent) &&
                 !line.contains(kPersonList) && !line.contains(kEventList),
             qPrintable(line));
}

// Back to Calculate (Shift+Tab through the fields) and press it twice: the points are
// said each time, the same points too, and the focus stays on the button.
void OrcaSpeechTest::calculateSaysThePointsWhereTheFocusIs() {
    for (const Part part : {Part::kHundredths, Part::kSeconds, Part::kMinutes}) {
        QVERIFY(press({"key", "Shift+Tab"}, {FieldSaid(Time::kSwim, part)}));
    }
    QVERIFY(press({"key", "Shift+Tab"}, {FieldSaid(Time::kBase, Part::kMinutes)}));
    QVERIFY(press({"key", "Shift+Tab"}, {ButtonSaid(kCalculate)}));
    for (const char* key : {"space", "Return"}) {
        const qint64 from = mark();
        QVERIFY(press({"key", key}, {"notification " + kPointsSaid + "."}));
        QVERIFY2(!saidSince(from).contains(ButtonSaid(kCalculate)),
                 qPrintable(saidSince(from).join(", ")));
    }
}

// Orca's "where am I" (keypad Enter) on the button says the last points with it.
void OrcaSpeechTest::whereAmIOnCalculateReachesThePoints() {
    QVERIFY(press({"key", "KP_Enter"}, {kCalculate + " push button " + kPointsSaid + "؛…"}));
}

// From the event list, flat review reads the chosen entries on its line and the points on
// the line above, as the window shows them.
void OrcaSpeechTest::flatReviewReadsThePointsAboveTheLists() {
    const QStringList walk = {FieldSaid(Time::kBase, Part::kMinutes),
                              FieldSaid(Time::kSwim, Part::kMinutes),
                              FieldSaid(Time::kSwim, Part::kSeconds),
                              FieldSaid(Time::kSwim, Part::kHundredths), ListSaid(kEventList)};
    for (const QString& said : walk) {
        QVERIFY(press({"key", "Tab"}, {said}));
    }
    const QString line = flatReviewLine();
    QVERIFY2(line.contains(testsupport::freestyle::kEvent) &&
                 line.contains(testsupport::freestyle::kPerson),
             qPrintable(line));
    QCOMPARE(flatReview("KP_Home"), testsupport::freestyle::kPoints);
    for (qsizetype back = walk.size() - 2; back >= 0; --back) {
        QVERIFY(press({"key", "Shift+Tab"}, {walk.at(back)}));
    }
    QVERIFY(press({"key", "Shift+Tab"}, {ButtonSaid(kCalculate)}));
}

// Letters in the base minutes: the error box says its title and message as it opens,
// Orca's title command (Insert+keypad Enter) reads "Points", and after OK the focus is on
// Calculate again.
void OrcaSpeechTest::errorBoxSaysItsTitleAndMessage() {
    QVERIFY(press({"key", "Tab"}, {FieldSaid(Time::kBase, Part::kMinutes)}));
    QVERIFY(press({"type", "x"}, {"x"}));
    QVERIFY(press({"key", "Shift+Tab"}, {ButtonSaid(kCalculate)}));
    QVERIFY(press({"key", "space"},
                  {"alert Points.", "'x' is not a valid integer value.", "OK push button."}));
    QVERIFY(press({"keydown", "Insert", "key", "KP_Enter", "keyup", "Insert"}, {"Points"}));
    QVERIFY(press({"key", "Return"}, {kCaption + " frame.", ButtonSaid(kCalculate)}));
}

// Each notice was said where it happened, and not again later.
void OrcaSpeechTest::eachNoticeWasSaidOnce() {
    const QStringList said = saidSince(0);
    QCOMPARE(said.count("notification " + kBaseTimeSaid + "."), 1);
    QCOMPARE(said.count("notification " + kPointsSaid + "."), 2);  // two presses
}

void OrcaSpeechTest::cleanupTestCase() {
    EndProcess(program_);
    EndProcess(orca_);
    EndProcess(windowManager_);
    EndProcess(busLauncher_);
    x_.stop();
}

QTEST_GUILESS_MAIN(OrcaSpeechTest)
#include "orca_speech_test.moc"
