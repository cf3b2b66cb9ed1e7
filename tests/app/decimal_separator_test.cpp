// SPDX-License-Identifier: MIT
// The decimal separator is the one of the locale the program was started in, and the
// points the window shows use it.

#include <QProcess>
#include <QTest>

// Runs the program that POINTS_IN_LOCALE names once for each row, in a child process whose
// environment carries the row's locale, and compares the first two lines it prints with the row's
// separator and with one points value written with that separator.
class DecimalSeparatorTest : public QObject {
    Q_OBJECT

private slots:
    void followsTheStartLocale_data();
    void followsTheStartLocale();
};

void DecimalSeparatorTest::followsTheStartLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");
    // One row a line, as a table: the formatter would break a row between two literals.
    // clang-format off
    QTest::newRow("en_US") << "en_US.UTF-8" << ".";
    QTest::newRow("de_DE") << "de_DE.UTF-8" << ",";
    QTest::newRow("fa_IR") << "fa_IR.UTF-8" << QString(QChar(0x066B));
    QTest::newRow("C") << "C" << ".";
    // clang-format on
}

void DecimalSeparatorTest::followsTheStartLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the single LC_ variables, so an LC_NUMERIC inherited from the
    // tester's shell cannot decide the result.
    environment.insert("LC_ALL", locale);
    environment.insert("LANG", locale);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(POINTS_IN_LOCALE), {});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QStringList shown = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    // value() gives an empty string for a missing line, so output that is too short fails the
    // comparison.
    QCOMPARE(shown.value(0), separator);
    QCOMPARE(shown.value(1), "568" + separator + "839650145773");
}

QTEST_GUILESS_MAIN(DecimalSeparatorTest)
#include "decimal_separator_test.moc"
