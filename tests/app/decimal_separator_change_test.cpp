// SPDX-License-Identifier: MIT
// On Windows the separator follows a change of the user's number format while the program
// runs: the system announces it to every top-level window with WM_SETTINGCHANGE naming
// "intl", and the next Calculate writes the new separator in Label1 and in the log's new
// line. Any other announcement leaves the separator as it was.
//
// Under Wine a running process does not see another process change the settings, so the
// test changes them itself (SetLocaleInfoW) and then sends the main window the message as
// the system sends it. The user's own separator is put back after every case, whatever
// happened in it: the Wine prefix is shared by the build's other tests.

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include <QTest>

#include "app/decimal_separator.h"
#include "tests/support/freestyle_example.h"
#include "tests/support/window_driver.h"

namespace {

QString UserSeparator() {
    std::array<wchar_t, 8> separator{};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator.data(),
                       static_cast<int>(separator.size())) == 0) {
        return {};
    }
    return QString::fromWCharArray(separator.data());
}

// Whether the user's separator is `separator` now.
bool SetUserSeparator(const QString& separator) {
    const std::wstring text = separator.toStdWString();
    return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text.c_str()) != 0 &&
           UserSeparator() == separator;
}

// As the system sends it: to the top-level window, straight to its window procedure. An
// empty area is a message that names none.
void Announce(const QWidget& window, const QString& area) {
    const std::wstring text = area.toStdWString();
    // On Windows a widget's native id is its window handle.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_SETTINGCHANGE, 0,
                 area.isEmpty() ? 0 : reinterpret_cast<LPARAM>(text.c_str()));
}

QString Points(const QString& separator) {
    return QString(testsupport::freestyle::kPoints).replace(u'.', separator);
}

QString Line(const QString& separator) {
    using namespace testsupport::freestyle;
    return Points(separator) + u'|' + kEvent + u'|' + kPerson;
}

}  // namespace

// One window for every case (each costs seconds under Wine); each case starts the
// separator's tracker afresh, as the program does at its start.
class DecimalSeparatorChangeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void followsTheAnnouncement_data();
    void followsTheAnnouncement();
    void followsEveryChangeInTurn();

private:
    // Whether the program now starts with the user's separator set to `separator`.
    bool startWith(const QString& separator);
    // Presses Calculate; whether Label1 and the log's new line show `separator`.
    bool calculateShows(const QString& separator);

    QString usersOwn_;
    std::unique_ptr<app::DecimalSeparatorTracker> separator_;
    std::unique_ptr<testsupport::WindowDriver> driver_;
};

void DecimalSeparatorChangeTest::initTestCase() {
    usersOwn_ = UserSeparator();
    QVERIFY2(!usersOwn_.isEmpty(), "the user's decimal separator cannot be read");
    driver_ = std::make_unique<testsupport::WindowDriver>([this] { return separator_->current(); });
    driver_->fillInFreestyle();
}

void DecimalSeparatorChangeTest::cleanup() {
    separator_.reset();
    QVERIFY2(SetUserSeparator(usersOwn_), "the user's decimal separator was not put back");
}

void DecimalSeparatorChangeTest::cleanupTestCase() {
    driver_.reset();
    QVERIFY2(SetUserSeparator(usersOwn_), "the user's decimal separator was not put back");
}

bool DecimalSeparatorChangeTest::startWith(const QString& separator) {
    if (!SetUserSeparator(separator)) {
        return false;
    }
    separator_ = std::make_unique<app::DecimalSeparatorTracker>();
    return true;
}

bool DecimalSeparatorChangeTest::calculateShows(const QString& separator) {
    driver_->clickCalculate();
    const bool shown =
        driver_->points() == Points(separator) && driver_->lastLogLine() == Line(separator);
    if (!shown) {
        qWarning().noquote() << "with" << separator << "expected, Label1 shows" << driver_->points()
                             << "and the log's new line" << driver_->lastLogLine();
    }
    return shown && driver_->errors().isEmpty();
}

void DecimalSeparatorChangeTest::followsTheAnnouncement_data() {
    QTest::addColumn<QString>("atStart");
    QTest::addColumn<QString>("changedTo");
    QTest::addColumn<QString>("area");  // what the announcement names; empty: nothing
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("regional settings: point to comma") << "." << "," << "intl" << ",";
    QTest::newRow("regional settings: comma to point") << "," << "." << "intl" << ".";
    QTest::newRow("colours: left as it was") << "." << "," << "ImmersiveColorSet" << ".";
    QTest::newRow("no area named: left as it was") << "." << "," << "" << ".";
    // clang-format on
}

void DecimalSeparatorChangeTest::followsTheAnnouncement() {
    QFETCH(QString, atStart);
    QFETCH(QString, changedTo);
    QFETCH(QString, area);
    QFETCH(QString, shown);
    QVERIFY(startWith(atStart));
    QVERIFY(calculateShows(atStart));

    QVERIFY(SetUserSeparator(changedTo));
    Announce(driver_->widget(), area);
    QVERIFY(calculateShows(shown));
}

// One running program through a change, a notice of something else, and the way back.
void DecimalSeparatorChangeTest::followsEveryChangeInTurn() {
    QVERIFY(startWith(QStringLiteral(".")));
    struct Step {
        QString changedTo;
        QString area;
        QString shown;
    };
    const std::array steps = {
        // clang-format off
        Step{",", "intl", ","},
        Step{".", "ImmersiveColorSet", ","},
        Step{".", "intl", "."},
        Step{",", "intl", ","},
        Step{".", "intl", "."},
        // clang-format on
    };
    for (const auto& step : steps) {
        QVERIFY(SetUserSeparator(step.changedTo));
        Announce(driver_->widget(), step.area);
        QVERIFY2(calculateShows(step.shown), qPrintable("after " + step.area));
    }
}

QTEST_MAIN(DecimalSeparatorChangeTest)
#include "decimal_separator_change_test.moc"
