// SPDX-License-Identifier: MIT
// The real program as a screen reader meets it: on the accessibility bus (AT-SPI) of the
// private D-Bus session the test runs in (dbus-run-session), started by at-spi-bus-launcher,
// with the program on a private X server. Everything is read and done through the bus, as
// a screen reader does: no mouse, no keyboard.

#include <string>
#include <string_view>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "atspi_client.h"
#include "scoring/event_table.h"
#include "spoken_names.h"
#include "tests/support/freestyle_example.h"
#include "tests/support/window_design.h"
#include "xvfb_session.h"

namespace {

// The same limit the X server session uses bounds the waits here, for a process to start and for a
// change to reach the bus. The program answers from a process of its own, so a result is waited
// for and not read straight after an action.
constexpr int kTimeoutMs = XvfbSession::kTimeoutMs;
// An absolute path, not looked up in PATH: initTestCase checks that it exists and skips the tests
// when it does not, so a system that keeps the launcher elsewhere reports a skip and not a
// failure.
const QString kBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

using spoken::kCalculate;
using spoken::kCaption;
using spoken::kEventList;
using spoken::kLog;
using spoken::kPersonList;
using spoken::kSave;

// The scoring table holds UTF-16 views, while the bus client works with QString. The view is first
// copied into a std::u16string because fromStdU16String takes one.
QString Text(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); }

}  // namespace

// Qt Test runs initTestCase once, then the slots in the order declared here, each with a run for
// every data row, and cleanupTestCase last. One program serves them all, so fields, chosen entries
// and the log carry over from one test to the next. The order therefore matters: controls()
// expects no entry chosen and no points shown, so it must stay ahead of the tests that choose and
// calculate. A test that opens a box must close it again, because the helpers count the boxes that
// are open.
class AccessibilityBusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controls_data();
    void controls();
    void everyControlThatTakesFocusHasAName();
    void choosingAnEntryFillsTheBaseTime_data();
    void choosingAnEntryFillsTheBaseTime();
    void calculateAnnouncesThePointsWithoutMovingTheFocus();
    void errorBoxSpeaksItsMessage_data();
    void errorBoxSpeaksItsMessage();
    void pressWhileABoxIsOpenChangesNothing_data();
    void pressWhileABoxIsOpenChangesNothing();
    void cleanupTestCase();

private:
    // The one object with this role and name; invalid (with a warning) if there is not one.
    atspi::Node only(const QString& role, const QString& name,
                     const atspi::Node& within = {}) const;
    // Takes a design name such as "Edit1" and looks the field up by the name it speaks, so a field
    // with a wrong spoken name is not found.
    atspi::Node field(const char* design) const { return only("text", spoken::FieldName(design)); }
    atspi::Node pointsLabel() const;
    // Walks the program's tree anew at each call, which lets a wait that calls it see a box appear
    // or go away.
    QList<atspi::Node> alerts() const { return application_.find("alert"); }
    bool setFields(const QStringList& assignments) const;  // "Edit1=30", ...
    bool choose(const QString& list, const QString& entry) const;
    // What the window shows: every field, the points, the log, the chosen entries.
    QStringList shown() const;
    // Returns true once exactly one box is open. A log passed in is emptied just before the press,
    // so it then holds what came from the press on and not what filling the fields caused.
    bool openBoxByCalculating(atspi::EventLog* events = nullptr) const;
    // Needs exactly one open box and returns false for none or for several.
    bool closeBox() const;
    // The program runs with work_ as its working directory, so this is where its lines.txt would
    // appear.
    QString filePath() const { return work_.filePath("lines.txt"); }

    // Declared before the processes and so destroyed after them: the directory outlives the
    // program that works in it.
    QTemporaryDir work_;
    XvfbSession x_;
    QProcess busLauncher_;
    QProcess program_;
    // Set by initTestCase and the starting point of each search that names no other object.
    atspi::Node application_;
};

atspi::Node AccessibilityBusTest::only(const QString& role, const QString& name,
                                       const atspi::Node& within) const {
    // An invalid within, which is the default, means a search of the whole application.
    const QList<atspi::Node> found = (within.valid() ? within : application_).find(role, name);
    // No match and several matches both give an invalid node, so a test cannot go on with an
    // arbitrary one of two. The unit labels, which exist twice, could not be fetched this way.
    if (found.size() != 1) {
        qWarning("%lld objects with role %s and name \"%s\"", static_cast<long long>(found.size()),
                 qPrintable(role), qPrintable(name));
        return {};
    }
    return found.first();
}

// The label's name grows once points are calculated, from the plain name to the name, a colon and
// the points. An exact search would then miss it, so the start of the name is compared and the
// first match taken.
atspi::Node AccessibilityBusTest::pointsLabel() const {
    for (const atspi::Node& label : application_.find("label")) {
        if (label.name().startsWith(spoken::kPointsName)) {
            return label;
        }
    }
    return {};
}

// Works from left to right, so a later assignment to the same field wins: with "Edit1=30" and then
// "Edit1=abc" the field ends as "abc". It stops at the first failure and leaves the fields already
// set as they are.
bool AccessibilityBusTest::setFields(const QStringList& assignments) const {
    for (const QString& assignment : assignments) {
        const QByteArray design = assignment.section(u'=', 0, 0).toLatin1();
        // Takes what follows the first equals sign, so "Edit1=" gives an empty text and clears the
        // field.
        const QString text = assignment.section(u'=', 1);
        const atspi::Node edit = field(design.constData());
        // An accepted call is not yet a changed field, so the text is read back until it matches.
        // A field whose text cannot be read never matches and ends in the warning.
        if (!edit.valid() || !edit.setText(text) ||
            !QTest::qWaitFor([&] { return edit.text() == text; }, kTimeoutMs)) {
            qWarning("could not put \"%s\" into %s", qPrintable(text), design.constData());
            return false;
        }
    }
    return true;
}

// Presses the entry itself without opening the drop-down, then waits until the entry reports
// itself selected. Callers may therefore rely on the choice having been made when this returns
// true.
bool AccessibilityBusTest::choose(const QString& list, const QString& entry) const {
    const atspi::Node item = only("list item", entry, only("combo box", list));
    return item.valid() && item.doAction("press") &&
           QTest::qWaitFor([&] { return item.has("selected"); }, kTimeoutMs);
}

// Gives a snapshot as a flat list in a fixed order, so that two snapshots compare with a plain
// equality and a difference shows up at its position.
QStringList AccessibilityBusTest::shown() const {
    QStringList texts;
    for (const testsupport::design::TimeField& each : testsupport::design::kTimeFields) {
        // The placeholder keeps an unreadable field distinct from an empty one and keeps the later
        // entries at the same positions.
        texts.append(field(each.name).text().value_or("<no text>"));
    }
    texts.append(pointsLabel().text().value_or("<no text>"));
    texts.append(only("text", kLog).text().value_or("<no text>"));
    for (const QString& list : {kEventList, kPersonList}) {
        for (const atspi::Node& item : only("combo box", list).find("list item")) {
            // The mark goes on the entry's own string, so moving the choice from one entry to
            // another changes two strings in the list.
            texts.append(item.name() + (item.has("selected") ? " chosen" : ""));
        }
    }
    return texts;
}

// Calculate with letters in the base hundredths: an error box opens.
bool AccessibilityBusTest::openBoxByCalculating(atspi::EventLog* events) const {
    // The other five fields hold proper numbers, which leaves "abc" as the one input that can
    // cause the box.
    if (!setFields({"Edit1=abc", "Edit2=20", "Edit3=00", "Edit6=50", "Edit5=24", "Edit4=0"})) {
        return false;
    }
    // Cleared after the fields are filled and before the press; the other way round, the field
    // changes would be in the log too.
    if (events != nullptr) {
        events->clear();
    }
    return only("push button", kCalculate).doAction("press") &&
           QTest::qWaitFor([&] { return alerts().size() == 1; }, kTimeoutMs);
}

bool AccessibilityBusTest::closeBox() const {
    const QList<atspi::Node> open = alerts();
    if (open.size() != 1) {
        return false;
    }
    // The empty name matches a button with whatever label, so this depends on the box having
    // exactly one push button.
    const atspi::Node ok = only("push button", QString(), open.first());
    // Waiting until the box is gone matters to the next test or data row, which counts boxes from
    // zero.
    return ok.valid() && ok.doAction("press") &&
           QTest::qWaitFor([&] { return alerts().isEmpty(); }, kTimeoutMs);
}

// Each step needs the one before it: the X server gives the environment, the launcher provides the
// accessibility bus in it, the test connects to that bus, and the program then starts and is
// looked up there.
void AccessibilityBusTest::initTestCase() {
    if (qEnvironmentVariableIsSet("SWIMPOINTS_NO_PRIVATE_SESSION_BUS")) {
        QSKIP("not installed: dbus-run-session (no private D-Bus session to run in)");
    }
    QString missing = XvfbSession::missingPrograms(XvfbSession::requiredPrograms());
    if (!QFile::exists(kBusLauncher)) {
        // Added to the same list as the X server's programs, with a comma only when something is
        // there already, so one skip message names whatever is missing.
        missing += (missing.isEmpty() ? "" : ", ") + kBusLauncher;
    }
    if (!missing.isEmpty()) {
        QSKIP(qPrintable("not installed: " + missing));
    }
    QVERIFY(work_.isValid());
    QVERIFY(x_.start());

    busLauncher_.setProcessEnvironment(x_.environment());
    busLauncher_.setProcessChannelMode(QProcess::ForwardedChannels);
    // The option makes the launcher start the accessibility bus at once and not wait until a
    // client asks for it.
    busLauncher_.start(kBusLauncher, {"--launch-immediately"});
    QVERIFY(busLauncher_.waitForStarted(kTimeoutMs));
    // Must come after the launcher has started and before ApplicationOf, which asks the connected
    // desktop for its applications.
    QVERIFY2(atspi::Connect(), "no accessibility bus");

    QProcessEnvironment environment = x_.environment();
    // Qt otherwise turns its accessibility bridge on when the session says that assistive
    // technology is in use. Nothing says so in this bare session, and without the variable the
    // program might not appear on the bus.
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    program_.setProcessEnvironment(environment);
    // Relative file names in the program resolve here, which keeps its lines.txt inside the
    // temporary directory where the tests look for it.
    program_.setWorkingDirectory(work_.path());
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QStringLiteral(PROGRAM), {});
    QVERIFY(program_.waitForStarted(kTimeoutMs));
    // The program registers on the bus some time after its process has started. The assignment is
    // part of the retried expression, so the lookup is repeated and application_ keeps the result
    // that was valid.
    QTRY_VERIFY_WITH_TIMEOUT((application_ = atspi::ApplicationOf(program_.processId())).valid(),
                             kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(application_.find("frame", kCaption).size() == 1, kTimeoutMs);
    // The frame alone does not show that its contents are there yet, so a control inside it is
    // awaited as well before the first test reads the tree.
    QTRY_VERIFY_WITH_TIMEOUT(application_.find("push button", kSave).size() == 1, kTimeoutMs);
}

// Every control as the bus shows it when the window opens.
void AccessibilityBusTest::controls_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");  // objects with this role and name
    QTest::addColumn<QStringList>("descriptionHolds");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QStringList>("notStates");
    QTest::addColumn<QStringList>("actions");

    // Keeps the values in the order of the columns above. The last two lists may be left out, and
    // an empty list means that nothing is checked for that column.
    const auto row = [](const char* tag, const QString& role, const QString& name, int count,
                        const QStringList& descriptionHolds, const QStringList& states,
                        const QStringList& notStates = {}, const QStringList& actions = {}) {
        QTest::newRow(tag) << role << name << count << descriptionHolds << states << notStates
                           << actions;
    };
    row("window", "frame", kCaption, 1, {}, {"showing", "visible"});
    row("banner", "image", spoken::kBanner, 1, {}, {"showing"}, {"focusable"});
    // The reference table is described by every event's label and base time.
    QStringList baseTimes;
    // Each event adds two strings that the description must hold, its label and its base time.
    // Texts of "0", "20" and "30" for minutes, seconds and hundredths would be looked for as
    // "0:20.30".
    for (const scoring::TEventEntry& event : scoring::EventTable) {
        baseTimes << Text(event.label)
                  << Text(event.minutesText) + ":" + Text(event.secondsText) + "." +
                         Text(event.hundredthsText);
    }
    row("reference table", "image", spoken::kReferenceTable, 1, baseTimes, {"showing"},
        {"focusable"});
    // The search compares whole names, so this row holds only while no points have been added to
    // the label's name.
    row("points", "label", spoken::kPointsName, 1, {kCalculate}, {"showing"}, {"focusable"});
    for (const testsupport::design::TimeField& each : testsupport::design::kTimeFields) {
        row(each.name, "text", spoken::FieldName(each.name), 1, {},
            {"editable", "focusable", "enabled", "showing"});
    }
    // Two labels share each unit name, hence the count of 2 in these three rows; the checks then
    // run on both.
    row("unit hundredths", "label", spoken::kHundredths, 2, {}, {"showing"}, {"focusable"});
    row("unit seconds", "label", spoken::kSeconds, 2, {}, {"showing"}, {"focusable"});
    row("unit minutes", "label", spoken::kMinutes, 2, {}, {"showing"}, {"focusable"});
    row("base record", "label", spoken::kBaseRow, 1, {}, {"showing"}, {"focusable"});
    // A list is named by its purpose, whichever entry is chosen; its drop-down is closed.
    row("event list", "combo box", kEventList, 1, {spoken::kBaseRow},
        {"focusable", "enabled", "collapsed", "showing"}, {"expanded"}, {"ShowMenu"});
    row("person list", "combo box", kPersonList, 1, {},
        {"focusable", "enabled", "collapsed", "showing"}, {"expanded"}, {"ShowMenu"});
    // Each entry can be chosen, none is at the start, and a closed drop-down shows none.
    for (const scoring::TEventEntry& event : scoring::EventTable) {
        // Calling for "selected" to be absent is right only before a test has chosen an entry. The
        // tag is built in a temporary that lives until the call ends, and newRow makes its own
        // copy.
        row(qPrintable("event " + Text(event.label)), "list item", Text(event.label), 1, {},
            {"selectable"}, {"selected", "focused", "showing"}, {"Press"});
    }
    for (const QString& person :
         {testsupport::freestyle::kPerson, testsupport::freestyle::kSecondPerson}) {
        row(qPrintable("person " + person), "list item", person, 1, {}, {"selectable"},
            {"selected", "focused", "showing"}, {"Press"});
    }
    row("calculate", "push button", kCalculate, 1, {spoken::kPointsName, kLog},
        {"focusable", "enabled", "showing"}, {}, {"Press"});
    row("save", "push button", kSave, 1, {"lines.txt"}, {"focusable", "enabled", "showing"}, {},
        {"Press"});
    row("results log", "text", kLog, 1, {kCalculate, kSave, "lines.txt"},
        {"editable", "focusable", "multi-line", "showing"});
}

void AccessibilityBusTest::controls() {
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QStringList, descriptionHolds);
    QFETCH(QStringList, states);
    QFETCH(QStringList, notStates);
    QFETCH(QStringList, actions);
    // Searches directly and not through only(), because some rows expect more than one object.
    const QList<atspi::Node> found = application_.find(role, name);
    // Checked before the loop, which would otherwise pass without a single check when nothing was
    // found.
    QCOMPARE(found.size(), count);
    for (const atspi::Node& control : found) {
        const QString description = control.description();
        for (const QString& part : descriptionHolds) {
            QVERIFY2(description.contains(part),
                     qPrintable("\"" + description + "\" lacks \"" + part + "\""));
        }
        const QStringList has = control.states();
        for (const QString& state : states) {
            QVERIFY2(has.contains(state), qPrintable(state + " missing from " + has.join(", ")));
        }
        for (const QString& state : notStates) {
            QVERIFY2(!has.contains(state), qPrintable(state + " among " + has.join(", ")));
        }
        const QStringList offered = control.actions();
        for (const QString& action : actions) {
            // Action names are compared whole but without regard to case, while the states above
            // must match exactly.
            QVERIFY2(offered.contains(action, Qt::CaseInsensitive),
                     qPrintable(action + " not among " + offered.join(", ")));
        }
    }
}

void AccessibilityBusTest::everyControlThatTakesFocusHasAName() {
    const atspi::Node frame = only("frame", kCaption);
    QVERIFY(frame.valid());
    // Counted so that the test cannot pass on an empty or half-built tree. Six fields, two lists,
    // two buttons and the log make 6 + 2 + 2 + 1 = 11, and the edit parts of the lists may raise
    // that, so the count is a lower bound.
    int focusable = 0;
    for (const atspi::Node& control : frame.descendants()) {
        // Asking for "showing" too leaves out the entries of the closed drop-downs, which
        // controls() expects not to be showing.
        if (control.has("focusable") && control.has("showing")) {
            ++focusable;
            QVERIFY2(!control.name().trimmed().isEmpty(),
                     qPrintable("an unnamed " + control.role()));
        }
    }
    // Six fields, the two lists (and their edit parts), the two buttons and the log.
    QVERIFY2(focusable >= 11, qPrintable(QString::number(focusable)));
}

void AccessibilityBusTest::choosingAnEntryFillsTheBaseTime_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("baseTime");  // hundredths, seconds, minutes
    for (const scoring::TEventEntry& event : scoring::EventTable) {
        QTest::newRow(qPrintable(Text(event.label)))
            << Text(event.label)
            << QStringList{Text(event.hundredthsText), Text(event.secondsText),
                           Text(event.minutesText)};
    }
}

void AccessibilityBusTest::choosingAnEntryFillsTheBaseTime() {
    QFETCH(QString, label);
    QFETCH(QStringList, baseTime);
    // Emptied first, so that a base time left by an earlier row cannot pass for the one this
    // choice should fill in.
    QVERIFY(setFields({"Edit1=", "Edit2=", "Edit3="}));
    const atspi::Node list = only("combo box", kEventList);
    QVERIFY(list.valid());
    QVERIFY(choose(kEventList, label));

    // The base time as a click on the entry gives it.
    const QList<atspi::Node> baseFields = {field("Edit1"), field("Edit2"), field("Edit3")};
    // The texts are read again at each try. The parentheses around the list keep the macro from
    // taking its commas as argument separators.
    QTRY_COMPARE_WITH_TIMEOUT(
        (QStringList{baseFields[0].text().value_or(""), baseFields[1].text().value_or(""),
                     baseFields[2].text().value_or("")}),
        baseTime, kTimeoutMs);
    // The list keeps its purpose as its name and shows the entry; only that entry is chosen.
    QCOMPARE(list.name(), kEventList);
    // The edit part inside the list carries the same name as the list, so the search is limited to
    // the list and to the role "text".
    QCOMPARE(only("text", kEventList, list).text().value_or(""), label);
    // Looks at each entry and not just the chosen one, so an earlier row's choice that stayed
    // selected is caught.
    for (const atspi::Node& item : list.find("list item")) {
        QCOMPARE(item.has("selected"), item.name() == label);
    }
    QVERIFY(list.has("collapsed"));
}

void AccessibilityBusTest::calculateAnnouncesThePointsWithoutMovingTheFocus() {
    using namespace testsupport::freestyle;
    // The event is chosen before the swim time is entered, and it supplies the base time:
    // kSwimTime is the only set of field texts this test enters itself.
    QVERIFY(choose(kEventList, kEvent));
    QVERIFY(choose(kPersonList, kPerson));
    QStringList swim;
    for (const auto& [design, text] : kSwimTime) {
        swim << QString::fromLatin1(design) + "=" + QString::fromUtf8(text);
    }
    QVERIFY(setFields(swim));
    const atspi::Node calculate = only("push button", kCalculate);
    QVERIFY(calculate.valid());
    // The fallback here differs on purpose from the one used after the press: were the log
    // unreadable both times, an empty text would not start with "<no text>" and the check would
    // fail.
    const QString logBefore = only("text", kLog).text().value_or("<no text>");
    // Created after the choices and the field changes, so those are not recorded, and before the
    // press, so that nothing the press causes is missed.
    atspi::EventLog events(
        {"object:property-change:accessible-name", "object:state-changed:focused"});

    QVERIFY(calculate.doAction("press"));
    // The points label says the points in its name, with a name-change event, and its text
    // is readable.
    QTRY_VERIFY_WITH_TIMEOUT(pointsLabel().text() == kPoints, kTimeoutMs);
    // The text holds the points alone, while the name holds the label's name, a colon, a space and
    // the points.
    QCOMPARE(pointsLabel().name(), spoken::kPointsName + ": " + kPoints);
    // Goes through the whole record at each try, since the event may arrive after the label
    // already reads correctly.
    const auto announced = [&] {
        for (const atspi::Event& event : events.events()) {
            if (event.type == "object:property-change:accessible-name" &&
                event.sourceRole == "label" && event.sourceName.contains(kPoints)) {
                return true;
            }
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(announced(), kTimeoutMs);
    // Nothing took the focus.
    for (const atspi::Event& event : events.events()) {
        // A focus event with detail1 of 1 means that the state was gained, and 0 that it was lost,
        // so losing the focus alone does not fail here. The loop runs after the wait for the
        // announcement and so covers what arrived up to then.
        QVERIFY2(!(event.type == "object:state-changed:focused" && event.detail1 == 1),
                 qPrintable("the focus moved to " + event.sourceRole + " " + event.sourceName));
    }
    QVERIFY(!pointsLabel().has("focused"));
    // The new line is in the log, after what it held.
    const QString logAfter = only("text", kLog).text().value_or("");
    QVERIFY2(logAfter.startsWith(logBefore), qPrintable(logAfter));
    // What is left after cutting off the old text must be the new line and nothing else; trimming
    // removes the line break around it.
    QCOMPARE(logAfter.mid(logBefore.size()).trimmed(), kLine);
}

void AccessibilityBusTest::errorBoxSpeaksItsMessage_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("saveIntoAFolder");
    QTest::addColumn<QString>("message");  // the whole message, or with saveIntoAFolder its start

    // A complete set of proper values. The rows append their bad value to it, and because
    // setFields works from left to right the appended one replaces the proper one.
    const QStringList valid{"Edit1=30", "Edit2=20", "Edit3=00", "Edit6=50", "Edit5=24", "Edit4=0"};
    QTest::newRow("letters in the base hundredths")
        << (valid + QStringList{"Edit1=abc"}) << kCalculate << false
        << "'abc' is not a valid integer value.";
    QTest::newRow("empty swim minutes") << (valid + QStringList{"Edit4="}) << kCalculate << false
                                        << "'' is not a valid integer value.";
    // Edit4 is 0 in the valid set already, so setting Edit6 and Edit5 to 0 makes the whole swim
    // time zero.
    QTest::newRow("swim time of zero") << (valid + QStringList{"Edit6=0", "Edit5=0"}) << kCalculate
                                       << false << "Floating point division by zero.";
    QTest::newRow("lines.txt is a folder") << valid << kSave << true << "Cannot create file \"";
}

void AccessibilityBusTest::errorBoxSpeaksItsMessage() {
    QFETCH(QStringList, fields);
    QFETCH(QString, button);
    QFETCH(bool, saveIntoAFolder);
    QFETCH(QString, message);
    if (saveIntoAFolder) {
        // A folder of that name stands where the program wants to create its file, which makes the
        // save fail whatever rights the test runs with.
        QVERIFY(QDir(work_.path()).mkdir("lines.txt"));
        // The full path completes the start of the message. What follows the path is not compared.
        message += QDir(work_.path()).absoluteFilePath("lines.txt");
    }
    QVERIFY(setFields(fields));
    // Subscribed before the press, as the box may announce itself before the alert is found.
    // "window:" names the whole class of window events.
    atspi::EventLog events({"object:state-changed:showing", "window:"});
    QVERIFY(only("push button", button).doAction("press"));
    QTRY_COMPARE_WITH_TIMEOUT(alerts().size(), 1, kTimeoutMs);
    const atspi::Node box = alerts().first();

    // The alert is named by the box's title, as a screen reader's title command reads
    // it; the message, which it speaks as the alert's text, is its description.
    QCOMPARE(box.name(), QStringLiteral("Points"));
    if (saveIntoAFolder) {
        QVERIFY2(box.description().startsWith(message), qPrintable(box.description()));
    } else {
        QCOMPARE(box.description(), message);
    }
    // The box announced itself as it opened.
    const auto opened = [&] {
        // One of three announcements is enough: the alert starting to show, its window being
        // activated or its window being created.
        for (const atspi::Event& event : events.events()) {
            if (event.sourceRole == "alert" &&
                ((event.type == "object:state-changed:showing" && event.detail1 == 1) ||
                 event.type == "window:activate" || event.type == "window:create")) {
                return true;
            }
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(opened(), kTimeoutMs);
    // One object inside it has the focus: OK.
    const auto focused = [&] {
        QStringList found;
        // The box itself is included, so a focus that rests on the box and not on its button is
        // found and then fails the check of the role.
        for (const atspi::Node& inside : QList<atspi::Node>{box} + box.descendants()) {
            if (inside.has("focused")) {
                found << inside.role() + " " + inside.name();
            }
        }
        return found;
    };
    // Retried because the focus can arrive a little after the box does.
    QTRY_COMPARE_WITH_TIMEOUT(focused().size(), 1, kTimeoutMs);
    QVERIFY2(focused().first().startsWith("push button"), qPrintable(focused().join(", ")));

    QVERIFY(closeBox());
    if (saveIntoAFolder) {
        // The folder must go, since the next test requires that nothing named lines.txt exists.
        // rmdir removes an empty folder only, so it would also fail if something had been written
        // inside.
        QVERIFY(QDir(work_.path()).rmdir("lines.txt"));
    }
}

void AccessibilityBusTest::pressWhileABoxIsOpenChangesNothing_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::newRow("Calculate") << "push button" << kCalculate << "Press";
    QTest::newRow("Save") << "push button" << kSave << "Press";
    QTest::newRow("an event entry") << "list item" << Text(scoring::EventTable[2].label) << "Press";
    QTest::newRow("a person entry")
        << "list item" << testsupport::freestyle::kSecondPerson << "Press";
    QTest::newRow("the event list's drop-down") << "combo box" << kEventList << "ShowMenu";
}

void AccessibilityBusTest::pressWhileABoxIsOpenChangesNothing() {
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(QString, action);
    // Without this, a file left from before could not be told from one that the press on Save
    // wrote.
    QVERIFY(!QFile::exists(filePath()));
    QVERIFY(openBoxByCalculating());
    // Taken with the box already open, so the "abc" in the field and the other entered values are
    // part of what must stay the same.
    const QStringList before = shown();
    const atspi::Node target = only(role, name);
    QVERIFY(target.valid());

    // The action has to be accepted by the bus, or the test would show nothing; what matters is
    // that the window then does not act on it.
    QVERIFY(target.doAction(action));
    // A button pressed through the bus stays down a moment, then clicks.
    QTRY_VERIFY_WITH_TIMEOUT(!target.has("pressed") && !target.has("armed"), kTimeoutMs);
    QCOMPARE(alerts().size(), 1);  // no second box
    QCOMPARE(shown(), before);
    QVERIFY(!QFile::exists(filePath()));
    // Meant for the row that asks the list for its menu, as the snapshot does not record whether a
    // drop-down is open.
    QVERIFY(!only("combo box", kEventList).has("expanded"));
    QVERIFY(closeBox());
}

void AccessibilityBusTest::cleanupTestCase() {
    // Taken down in the reverse order of the start, so the program ends while its bus and display
    // still exist.
    EndProcess(program_);
    EndProcess(busLauncher_);
    x_.stop();
}

// The test shows no window of its own and needs just an event loop. A main with a GUI application
// would want a display before initTestCase has started the private one.
QTEST_GUILESS_MAIN(AccessibilityBusTest)
#include "accessibility_bus_test.moc"
