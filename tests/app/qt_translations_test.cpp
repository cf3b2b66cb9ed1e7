// SPDX-License-Identifier: MIT
// Qt's own texts follow the locale the program was started in (a field's and the log's
// context menu, the error box's button); the window's pixels, the reading orders and the
// error messages do not. Each locale runs in a process of its own.

#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTest>

namespace {

// What qt_texts_in_locale printed, by the name before each line's first ": ".
QHash<QString, QString> ShownIn(const QString& locale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", locale);
    environment.insert("LANG", locale);
    environment.remove("LANGUAGE");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QT_TEXTS_IN_LOCALE), {});
    QHash<QString, QString> shown;
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning("qt_texts_in_locale failed in %s: %s", qPrintable(locale),
                 process.readAllStandardError().constData());
        return shown;
    }
    for (const QString& line :
         QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        shown.insert(line.section(QStringLiteral(": "), 0, 0),
                     line.section(QStringLiteral(": "), 1));
    }
    return shown;
}

// Skips the running test where Qt's own texts have no translation for the locale's
// language here (Debian's qt6-translations-l10n holds them).
#define SKIP_UNLESS_QT_IS_TRANSLATED_FOR(locale)                                                \
    do {                                                                                        \
        const QString language = QLocale(locale).name().section(u'_', 0, 0);                    \
        const QString file =                                                                    \
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_" + language + ".qm"; \
        if (language != "en" && language != "C" && !QFile::exists(file)) {                      \
            QSKIP(qPrintable("Qt's texts are not translated here: no " + file));                \
        }                                                                                       \
    } while (false)

}  // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        untranslated_ = ShownIn("C");
        QVERIFY(!untranslated_.value("window").isEmpty());
    }

    void qtTextsFollowTheStartLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("undo");  // the first entry of both context menus
        QTest::addColumn<QString>("selectAll");
        QTest::addColumn<QString>("button");
        // One row a line, as a table: the formatter would break a row between two literals.
        // clang-format off
        QTest::newRow("fa_IR") << "fa_IR.UTF-8" << QString::fromUtf8("بازگردانی")
                               << QString::fromUtf8("انتخاب همه") << QString::fromUtf8("تأیید");
        QTest::newRow("de_DE") << "de_DE.UTF-8" << QString::fromUtf8("Rückgängig")
                               << "Alles auswählen"
                               << "OK";
        QTest::newRow("en_US") << "en_US.UTF-8" << "Undo" << "Select All" << "OK";
        QTest::newRow("C") << "C" << "Undo" << "Select All" << "OK";
        // clang-format on
    }

    void qtTextsFollowTheStartLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, undo);
        QFETCH(QString, selectAll);
        QFETCH(QString, button);
        SKIP_UNLESS_QT_IS_TRANSLATED_FOR(locale);
        const QHash<QString, QString> shown = ShownIn(locale);
        for (const char* menu : {"field menu", "log menu"}) {
            // Entries carry their mnemonic "&" and, after a tab, their shortcut.
            QStringList entries = shown.value(menu).split(" / ");
            for (QString& entry : entries) {
                entry = entry.section(u'\t', 0, 0).remove(u'&');
            }
            QCOMPARE(entries.value(0), undo);
            QVERIFY2(entries.contains(selectAll), qPrintable(menu + (": " + shown.value(menu))));
        }
        QCOMPARE(shown.value("box button"), button);
    }

    void nothingElseFollowsIt_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("fa_IR") << "fa_IR.UTF-8";  // a right-to-left translation
        QTest::newRow("de_DE") << "de_DE.UTF-8";
    }

    void nothingElseFollowsIt() {
        QFETCH(QString, locale);
        SKIP_UNLESS_QT_IS_TRANSLATED_FOR(locale);
        const QHash<QString, QString> shown = ShownIn(locale);
        QCOMPARE(shown.value("application"), QString("left to right"));
        QCOMPARE(shown.value("window"), untranslated_.value("window"));  // every pixel as in C
        // The message as written, read left to right with its period at the right end.
        QCOMPARE(shown.value("box"),
                 QString::fromUtf8(
                     "left to right, ends at the right: 'ابج' is not a valid integer value."));
        QCOMPARE(untranslated_.value("box"), shown.value("box"));
    }

private:
    QHash<QString, QString> untranslated_;
};

QTEST_GUILESS_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
