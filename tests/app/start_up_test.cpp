// SPDX-License-Identifier: MIT
// The program's start-up around its window: a short font list until the first paint,
// then every installed font and the window icon. What a user sees must be what a start
// with the full font list from the beginning shows: the window to the pixel, and any
// text typed into the results log drawn with the installed fonts.
//
// Run with the argument --grab-with-full-font-list <file.png>, the program saves a picture
// of the window made with fontconfig's full configuration from the start, to compare with.

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include "app/after_first_paint.h"
#include "app/font_substitutions.h"
#include "app/start_up_fonts.h"
#include "resources/icon_sizes.h"
#include "tests/support/gui_test.h"
#include "tests/support/window_fonts.h"
#include "ui/point.h"

namespace {

constexpr const char* kGrabArgument = "--grab-with-full-font-list";

std::unique_ptr<TForm1> MakeWindow() {
    app::InstallFontSubstitutions();
    return std::make_unique<TForm1>([] { return u'.'; }, ui::ErrorReporter());
}

QImage Rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// The families Qt lists, each once, without the foundries it names them with.
QStringList FamiliesWithoutFoundries(const QStringList& families) {
    QStringList names;
    for (const QString& family : families) {
        names.append(testsupport::FamilyWithoutFoundry(family));
    }
    names.removeDuplicates();
    return names;
}

// The system's full fontconfig configuration, read on its own: the reference for which
// fonts are installed and which characters they cover.
class FullFontConfiguration {
public:
    FullFontConfiguration() : config_(FcInitLoadConfigAndFonts()) {}
    ~FullFontConfiguration() { FcConfigDestroy(config_); }
    FullFontConfiguration(const FullFontConfiguration&) = delete;
    FullFontConfiguration& operator=(const FullFontConfiguration&) = delete;

    // The first family name of every installed font.
    QStringList families() const {
        std::set<QString> names;
        FcPattern* any = FcPatternCreate();
        FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* fonts = FcFontList(config_, any, family);
        for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch) {
                names.insert(QString::fromUtf8(reinterpret_cast<const char*>(name)));
            }
        }
        FcFontSetDestroy(fonts);
        FcObjectSetDestroy(family);
        FcPatternDestroy(any);
        return {names.begin(), names.end()};
    }

    // Whether some installed font has a glyph for the character.
    bool covers(char32_t character) const {
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, character);
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcObjectSet* file = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* fonts = FcFontList(config_, pattern, file);
        const bool covered = fonts != nullptr && fonts->nfont > 0;
        FcFontSetDestroy(fonts);
        FcObjectSetDestroy(file);
        FcPatternDestroy(pattern);
        FcCharSetDestroy(wanted);
        return covered;
    }

private:
    FcConfig* config_;
};

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        window_ = MakeWindow();
        knownAtFirstPaint_ = QFontDatabase::families();
        // What the first paint shows: drawn now, with the short font list still in force.
        firstPaint_ = Rgb32(window_->grab().toImage());
        firstPaintDevicePixelRatio_ = window_->devicePixelRatio();
        app::FinishStartUpAfterFirstPaint(*window_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTRY_VERIFY(!window_->windowIcon().isNull());
    }

    void cleanupTestCase() { window_.reset(); }

    void firstPaintIsTheWindowDrawnWithEveryFont() {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString picture = directory.filePath("full-font-list.png");
        QProcess reference;
        reference.start(QCoreApplication::applicationFilePath(), {kGrabArgument, picture});
        QVERIFY(reference.waitForFinished(60000));
        QCOMPARE(reference.exitCode(), 0);
        const QImage withEveryFont(picture);
        QVERIFY(!withEveryFont.isNull());
        QCOMPARE(firstPaint_.size(), withEveryFont.size());
        QVERIFY2(firstPaint_ == Rgb32(withEveryFont),
                 "the first paint differs from the window drawn with every font");
    }

    // Otherwise the other tests here would not see the short list at work. Besides the
    // window's families Qt knows its three generic names and subfamilies of the window's
    // families that fontconfig lists under a second name (DejaVu Sans Condensed).
    void firstPaintKnowsOnlyTheWindowsFamilies() {
        if (const QString missing = testsupport::MissingWindowFonts(); !missing.isEmpty()) {
            QSKIP(qPrintable(missing + ": the start-up keeps every font"));
        }
        const QStringList generic = {"Serif", "Sans Serif", "Monospace"};
        const QStringList window = app::WindowFontFamilies();
        QVERIFY(!knownAtFirstPaint_.isEmpty());
        for (const QString& family : knownAtFirstPaint_) {
            const bool ofTheWindow =
                std::any_of(window.begin(), window.end(), [&family](const QString& name) {
                    return family.startsWith(name, Qt::CaseInsensitive);
                });
            QVERIFY2(ofTheWindow || generic.contains(family), qPrintable(family));
        }
        QVERIFY(FamiliesWithoutFoundries(knownAtFirstPaint_).size() <
                FullFontConfiguration().families().size());
    }

    // Drawn while hidden, as the first picture was, so that only the fonts can differ.
    void windowLooksTheSameOnceEveryFontIsIn() {
        window_->hide();
        const QImage now = Rgb32(window_->grab().toImage());
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QCOMPARE(window_->devicePixelRatio(), firstPaintDevicePixelRatio_);
        QVERIFY(now == firstPaint_);
    }

    void everyInstalledFamilyIsKnownAfterTheFirstPaint() {
        const QStringList known = FamiliesWithoutFoundries(QFontDatabase::families());
        const QStringList installed = FullFontConfiguration().families();
        QVERIFY(!installed.isEmpty());
        for (const QString& family : installed) {
            QVERIFY2(known.contains(family, Qt::CaseInsensitive), qPrintable(family));
        }
    }

    void windowIconInEverySize_data() {
        QTest::addColumn<int>("edge");
        for (const int edge : resources::kIconSizes) {
            QTest::addRow("%d", edge) << edge;
        }
    }

    // Each size is the picture drawn for it, not another size scaled. A pixmap holds its
    // colours premultiplied by their alpha, and turning them back is not exact (by how much
    // depends on the processor's path through Qt's conversions), so both pictures are
    // compared premultiplied, as they are drawn; a scaled picture differs far more.
    void windowIconInEverySize() {
        QFETCH(int, edge);
        const QIcon icon = window_->windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(edge, edge)));
        const QImage shown = icon.pixmap(QSize(edge, edge), 1.0).toImage();
        const QImage drawn(QString(":/icons/swimpoints-%1.png").arg(edge));
        QVERIFY(!drawn.isNull());
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void textTypedIntoTheLogDrawsWithTheInstalledFonts_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Latin") << QString("Swim 50 m freestyle");
        QTest::newRow("Persian") << QString("پژوهش ۱۲۳ گچ");
        QTest::newRow("Arabic") << QString("مرحبا بالعالم");
        QTest::newRow("Hebrew") << QString("שלום עולם");
        QTest::newRow("Greek") << QString("Καλημέρα");
        QTest::newRow("Cyrillic") << QString("Привет мир");
        QTest::newRow("Devanagari") << QString("नमस्ते दुनिया");
        QTest::newRow("Bengali") << QString("নমস্কার");
        QTest::newRow("Tamil") << QString("வணக்கம்");
        QTest::newRow("Thai") << QString("สวัสดี");
        QTest::newRow("Georgian") << QString("გამარჯობა");
        QTest::newRow("Armenian") << QString("Բարեւ");
        QTest::newRow("Ethiopic") << QString("ሰላም");
        QTest::newRow("Han") << QString("中文字体");
        QTest::newRow("Hangul") << QString("한국어");
        QTest::newRow("Kana") << QString("ひらがなカタカナ");
        QTest::newRow("emoji") << QString("😀🏊");
        QTest::newRow("symbols") << QString("✓ ∑ ₹ ☺ ♫");
    }

    // Every letter that an installed font has is drawn with a real glyph, not the empty box
    // (glyph 0) of a font that lacks it.
    void textTypedIntoTheLogDrawsWithTheInstalledFonts() {
        QFETCH(QString, text);
        const FullFontConfiguration installed;
        for (const char32_t character : text.toUcs4()) {
            if (character != U' ' && !installed.covers(character)) {
                QSKIP(qPrintable(
                    QString("no installed font has U+%1").arg(uint(character), 4, 16, QChar('0'))));
            }
        }
        auto* log = window_->findChild<QPlainTextEdit*>("Memo1");
        QVERIFY(log);
        log->clear();
        log->setFocus(Qt::OtherFocusReason);
        testsupport::TypeText(log, text);
        QCOMPARE(log->toPlainText(), text);
        // Laid out as the log lays out its lines: its font, its text options.
        QTextLayout layout(log->toPlainText(), log->document()->defaultFont());
        layout.setTextOption(log->document()->defaultTextOption());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun& run : runs) {
            for (const quint32 glyph : run.glyphIndexes()) {
                QVERIFY2(glyph != 0, qPrintable(text));
            }
        }
    }

private:
    std::unique_ptr<TForm1> window_;
    QImage firstPaint_;
    qreal firstPaintDevicePixelRatio_ = 0;
    QStringList knownAtFirstPaint_;
};

int main(int argc, char* argv[]) {
    testsupport::UseOffscreenPlatformUnlessSet();
    const bool grabOnly = argc == 3 && std::strcmp(argv[1], kGrabArgument) == 0;
    if (!grabOnly) {
        app::LimitFontsToTheWindowsFamilies();
    }
    QApplication application(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    if (grabOnly) {
        return MakeWindow()->grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    testsupport::ModalBoxWatch modalBoxWatch;
    StartUpTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "start_up_test.moc"
