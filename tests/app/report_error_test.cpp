// SPDX-License-Identifier: MIT
// The error box: its text, its title, how it looks and that the program goes on after OK.

#include <stdexcept>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/report_error.h"
#include "scoring/errors.h"

class ReportErrorTest : public QObject {
    Q_OBJECT

private slots:
    void finalPeriod_data();
    void finalPeriod();
    void title_data();
    void title();
    void boxShowsMessageAsPlainTextAndReturnsAfterOk();
    void boxIsOwnedByTheFallbackWhenNoWindowIsActive();
    void boxIsOwnedByTheActiveWindow();

private:
    // Runs `inspect` on the box that ReportError opens, then closes it with Return.
    void whenBoxOpens(const std::function<void(QMessageBox*)>& inspect);
};

void ReportErrorTest::finalPeriod_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("conversion of an empty field")
        << "'' is not a valid integer value" << "'' is not a valid integer value.";
    QTest::newRow("empty message stays empty") << "" << "";
    QTest::newRow("already ends in a period") << "Stream write error." << "Stream write error.";
    QTest::newRow("ends in a space") << "odd " << "odd ";
    QTest::newRow("ends in a hyphen, below the period") << "x -" << "x -";
    QTest::newRow("ends in a slash, just above the period") << "path/" << "path/.";
    QTest::newRow("ends in a digit") << "'1 2' is not a valid integer value" << "'1 2' is not a valid integer value.";
    QTest::newRow("ends in Persian") << QString::fromUtf8("متر") << QString::fromUtf8("متر.");
    QTest::newRow("ends in a line break") << "two\nlines\n" << "two\nlines\n";
}

void ReportErrorTest::finalPeriod() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(app::MessageWithFinalPeriod(message), shown);
}

void ReportErrorTest::title_data() {
    QTest::addColumn<QString>("executablePath");
    QTest::addColumn<QString>("title");
    QTest::newRow("windows upper case") << "C:/Program Files/POINTS.EXE" << "Points";
    QTest::newRow("linux program") << "/usr/bin/Points" << "Points";
    QTest::newRow("lower case first letter kept") << "/usr/bin/points" << "points";
    QTest::newRow("cut at the first dot") << "/opt/Swim.Points.exe" << "Swim";
    QTest::newRow("dot in a directory name is not a cut") << "/opt/v1.2/TOOL" << "Tool";
    QTest::newRow("mixed case after the first") << "/x/McSCORE.bin" << "Mcscore";
    QTest::newRow("non-ASCII letters lowered too") << QString::fromUtf8("/x/ÄÖÜ.exe") << QString::fromUtf8("Äöü");
    QTest::newRow("nothing before the dot") << "/x/.hidden" << "";
}

void ReportErrorTest::title() {
    QFETCH(QString, executablePath);
    QFETCH(QString, title);
    QCOMPARE(app::ApplicationTitle(executablePath), title);
}

void ReportErrorTest::whenBoxOpens(const std::function<void(QMessageBox*)>& inspect) {
    QTimer::singleShot(0, this, [inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY2(box != nullptr, "ReportError opened no modal message box");
        inspect(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

void ReportErrorTest::boxShowsMessageAsPlainTextAndReturnsAfterOk() {
    // A field text is part of the message: markup in it must be shown, not rendered.
    const scoring::EConvertError error(u"'<b>x</b>' is not a valid integer value");
    bool inspected = false;
    whenBoxOpens([&inspected](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), app::ApplicationTitle(QApplication::applicationFilePath()));
        QCOMPARE(box->text(), QString("'<b>x</b>' is not a valid integer value."));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->layoutDirection(), Qt::LeftToRight);
        QVERIFY(box->isModal());
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label != nullptr);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        inspected = true;
    });
    app::ReportError(error);
    QVERIFY(inspected);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void ReportErrorTest::boxIsOwnedByTheFallbackWhenNoWindowIsActive() {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    QVERIFY(QApplication::activeWindow() == nullptr);
    bool inspected = false;
    whenBoxOpens([&](QMessageBox* box) {
        QCOMPARE(box->parentWidget(), &window);
        // Owned by a right-to-left window, the box still reads left to right.
        QCOMPARE(box->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(box->text(), QString("Stream write error."));
        inspected = true;
    });
    app::ReportError(std::runtime_error("Stream write error"), &window);
    QVERIFY(inspected);
}

void ReportErrorTest::boxIsOwnedByTheActiveWindow() {
    QWidget active;
    QWidget fallback;
    active.show();
    QApplication::setActiveWindow(&active);
    QVERIFY(QTest::qWaitForWindowActive(&active));
    bool inspected = false;
    whenBoxOpens([&](QMessageBox* box) {
        QCOMPARE(box->parentWidget(), &active);
        inspected = true;
    });
    app::ReportError(scoring::EZeroDivide(u"Floating point division by zero"), &fallback);
    QVERIFY(inspected);
}

QTEST_MAIN(ReportErrorTest)
#include "report_error_test.moc"
