// The decimal separator is the one of the locale the program was started in.

#include <QProcess>
#include <QTest>

class DecimalSeparatorTest : public QObject {
    Q_OBJECT

private slots:
    void followsTheStartLocale_data();
    void followsTheStartLocale();
};

void DecimalSeparatorTest::followsTheStartLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");
    QTest::newRow("en_US") << "en_US.UTF-8" << ".";
    QTest::newRow("de_DE") << "de_DE.UTF-8" << ",";
    QTest::newRow("fa_IR") << "fa_IR.UTF-8" << QString(QChar(0x066B));
    QTest::newRow("C") << "C" << ".";
}

void DecimalSeparatorTest::followsTheStartLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", locale);
    environment.insert("LANG", locale);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PRINT_DECIMAL_SEPARATOR), {});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), separator);
}

QTEST_GUILESS_MAIN(DecimalSeparatorTest)
#include "decimal_separator_test.moc"
