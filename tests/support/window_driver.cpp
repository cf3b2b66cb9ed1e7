// SPDX-License-Identifier: MIT
#include "window_driver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "app/font_substitutions.h"
#include "scoring/errors.h"
#include "tests/support/error_kind.h"
#include "tests/support/freestyle_example.h"
#include "tests/support/gui_test.h"
#include "ui/point.h"
#include "ui/results_log_edit.h"

namespace testsupport {

// Each text is found through design::kTimeFields by its time and part, not by a fixed index, so
// the result follows the table's order. The swim minutes, for example, are Edit4 in the table's
// last row, so they come from texts[5]. The two arrays must keep the same order.
scoring::TTimeTexts CalculationTexts(const TimeFieldTexts& texts) {
    using design::Part;
    using design::Time;
    const auto text = [&texts](Time time, Part part) {
        std::size_t at = 0;
        // The search has no end test of its own: at() throws std::out_of_range if the table lacks
        // the pair.
        while (design::kTimeFields.at(at).time != time || design::kTimeFields.at(at).part != part) {
            ++at;
        }
        return texts.at(at).toStdU16String();
    };
    return {
        .baseHundredths = text(Time::kBase, Part::kHundredths),
        .baseSeconds = text(Time::kBase, Part::kSeconds),
        .baseMinutes = text(Time::kBase, Part::kMinutes),
        .swimHundredths = text(Time::kSwim, Part::kHundredths),
        .swimSeconds = text(Time::kSwim, Part::kSeconds),
        .swimMinutes = text(Time::kSwim, Part::kMinutes),
    };
}

char* toString(const Screen& screen) {
    QStringList fields;
    for (std::size_t i = 0; i < screen.fields.size(); ++i) {
        fields.append(QString::fromLatin1(kTimeFields[i]) + u'=' + screen.fields[i]);
    }
    // Each arg call fills the lowest marker still left, so the calls must stay in the order of the
    // numbers. The call with two strings fills %5 and %6 in one pass, so a "%6" inside the
    // person's text is not taken for a marker.
    const QString shown =
        QStringLiteral(
            "fields %1, event %2 \"%3\", person %4 \"%5\", points \"%6\" at %7,%8 "
            "%9x%10, log of %11 blocks, %12 characters, revision %13")
            .arg(fields.join(u' '))
            .arg(screen.chosenEvent)
            .arg(screen.eventText)
            .arg(screen.chosenPerson)
            .arg(screen.personText, screen.points)
            .arg(screen.pointsPlace.x())
            .arg(screen.pointsPlace.y())
            .arg(screen.pointsPlace.width())
            .arg(screen.pointsPlace.height())
            .arg(screen.log.blockCount)
            .arg(screen.log.characterCount)
            .arg(screen.log.revision);
    // qPrintable's buffer dies with this statement, and Qt Test releases the returned text with
    // delete[], so it must be a copy made by qstrdup.
    return qstrdup(qPrintable(shown));
}

WindowDriver::WindowDriver(std::function<char16_t()> decimalSeparator) {
    app::InstallFontSubstitutions();  // the window's fonts, as the program has them
    // The reporter holds this driver's address, which stays good because the driver cannot be
    // copied. window_ is the last member, so the error list exists before the window is built and
    // outlives it.
    window_ = std::make_unique<TForm1>(
        std::move(decimalSeparator),
        [this](const std::exception& error, QWidget& window) { record(error, window); });
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) {
        throw std::runtime_error("the main window was never shown");
    }
    // An unexposed window ends the construction, but an inactive one only gives a warning, which
    // fails a test that called FailOnUnexpectedWarnings.
    if (!QTest::qWaitForWindowActive(window_.get())) {
        qWarning("the main window did not become active");
    }
}

// Defined here because destroying the unique_ptr needs the whole TForm1, which the header only
// declares.
WindowDriver::~WindowDriver() = default;

QWidget& WindowDriver::widget() const { return *window_; }

// An error is counted and stored before it goes on to next_, so that reporter already finds it in
// lastError. fromCore comes from the cast to scoring::Exception, not from the kind, so a core
// error that ErrorKind does not list is "other" with fromCore true.
void WindowDriver::record(const std::exception& error, QWidget& window) {
    const auto* core = dynamic_cast<const scoring::Exception*>(&error);
    ++errorCount_;
    errors_.append({QString::fromStdString(ErrorKind(error)),
                    core != nullptr ? QString::fromStdU16String(core->message())
                                    : QString::fromUtf8(error.what()),
                    core != nullptr});
    if (next_) {
        next_(error, window);
    }
}

ReportedError WindowDriver::lastError() const {
    return errors_.isEmpty() ? ReportedError() : errors_.last();
}

QStringList WindowDriver::describedErrors() const {
    QStringList described;
    for (const ReportedError& error : errors_) {
        described.append(error.described());
    }
    return described;
}

void WindowDriver::clickInto(const QString& name) const {
    QWidget* target = control(name);
    // A click on a list lands in its edit part, to the right of the drop-down button.
    QTest::mouseClick(target, Qt::LeftButton, {},
                      QPoint(target->width() * 3 / 4, target->height() / 2));
}

void WindowDriver::typeInto(const QString& name, const QString& text, bool replacing) const {
    QWidget* target = control(name);
    clickInto(name);
    // Ctrl+A selects the old text, and the first typed character replaces it. With an empty text
    // no key follows, so the old text stays, selected.
    if (replacing) {
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    } else {
        const bool multiLine = qobject_cast<QPlainTextEdit*>(target) != nullptr;
        // In a multi-line edit, End alone stops at the end of the current line; Ctrl+End reaches
        // the end of the log.
        QTest::keyClick(target, Qt::Key_End, multiLine ? Qt::ControlModifier : Qt::NoModifier);
    }
    TypeText(target, text);
}

void WindowDriver::setText(const QString& name, const QString& text) const {
    control<QLineEdit>(name)->setText(text);
}

QString WindowDriver::text(const QString& name) const { return control<QLineEdit>(name)->text(); }

bool WindowDriver::chooseWithKeys(const QString& list, int entry) const {
    auto* box = control<QComboBox>(list);
    if (entry < 0) {
        // Backspace is sent only if there is a choice or some text to remove. lineEdit() exists
        // only on an editable list.
        if (box->currentIndex() >= 0 || !box->currentText().isEmpty()) {
            box->lineEdit()->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        return box->currentIndex() == -1;
    }
    // Each step is one key, as far as the list is long; a list that stops moving has failed.
    for (int step = 0; step <= box->count() && box->currentIndex() != entry; ++step) {
        // The direction is chosen anew from the current index at each step: from -1 to entry 0 is
        // one Down, from 5 to 2 three Ups.
        QTest::keyClick(box, box->currentIndex() < entry ? Qt::Key_Down : Qt::Key_Up);
    }
    return box->currentIndex() == entry;
}

void WindowDriver::pickInDropDown(const QString& list, int entry) const {
    auto* box = control<QComboBox>(list);
    box->showPopup();
    QAbstractItemView* view = box->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); })) {
        throw std::runtime_error("the drop-down of " + list.toStdString() + " did not open");
    }
    // visualRect counts in the viewport's coordinates, so the click must go to the viewport and
    // not to the view, whose frame would shift it.
    const QRect place = view->visualRect(view->model()->index(entry, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    if (!QTest::qWaitFor([view] { return !view->isVisible(); })) {
        throw std::runtime_error("the drop-down of " + list.toStdString() + " did not close");
    }
}

int WindowDriver::chosenEntry(const QString& list) const {
    return control<QComboBox>(list)->currentIndex();
}

QString WindowDriver::chosenText(const QString& list) const {
    const auto* box = control<QComboBox>(list);
    // Text typed into the edit part without a chosen entry gives an empty result here, while
    // look() reports it through currentText.
    return box->currentIndex() < 0 ? QString() : box->itemText(box->currentIndex());
}

void WindowDriver::fillInFreestyle() const {
    chooseWithKeys(QStringLiteral("ComboBox1"), freestyle::kEventEntry);
    // Only the swim row is set, since choosing the event fills in the base row: 24.50 s becomes
    // "50" in Edit6, "24" in Edit5 and "0" in Edit4.
    for (const auto& [field, text] : freestyle::kSwimTime) {
        setText(QString::fromLatin1(field), QString::fromUtf8(text));
    }
    chooseWithKeys(QStringLiteral("ComboBox2"), freestyle::kPersonEntry);
}

void WindowDriver::setTimeFields(const TimeFieldTexts& texts) const {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The order is kTimeFields', not that of the names' numbers: texts[3] goes into Edit6 and
        // texts[5] into Edit4.
        setText(QString::fromLatin1(kTimeFields[i]), texts[i]);
    }
}

TimeFieldTexts WindowDriver::timeFields() const {
    TimeFieldTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = text(QString::fromLatin1(kTimeFields[i]));
    }
    return texts;
}

Screen WindowDriver::look() const {
    const auto* events = control<QComboBox>(QStringLiteral("ComboBox1"));
    const auto* persons = control<QComboBox>(QStringLiteral("ComboBox2"));
    return {
        .fields = timeFields(),
        .chosenEvent = events->currentIndex(),
        .eventText = events->currentText(),
        .chosenPerson = persons->currentIndex(),
        .personText = persons->currentText(),
        .points = points(),
        .pointsPlace = control<QLabel>(QStringLiteral("Label1"))->geometry(),
        .log = logState(),
    };
}

void WindowDriver::clickCalculate() const {
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Button1")), Qt::LeftButton);
}

void WindowDriver::clickSave() const {
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Button2")), Qt::LeftButton);
}

QString WindowDriver::points() const { return control<QLabel>(QStringLiteral("Label1"))->text(); }

QPlainTextEdit& WindowDriver::log() const {
    return *control<QPlainTextEdit>(QStringLiteral("Memo1"));
}

LogState WindowDriver::logState() const {
    const QTextDocument& document = *log().document();
    // An empty document already has one block and one character, so an empty log reads 1 and 1,
    // not 0.
    return {document.blockCount(), document.characterCount(), document.revision()};
}

QString WindowDriver::lastLogLine() const {
    const QTextBlock last = log().document()->lastBlock();
    // A log that ends with a break has an empty last block, so the line is in the one before. In
    // an empty log that previous block is invalid and its text empty.
    return last.text().isEmpty() ? last.previous().text() : last.text();
}

bool WindowDriver::logEndsWithBreak() const {
    const QTextDocument& document = *log().document();
    // The block count tells an empty log, which is one empty block, from one whose last line was
    // ended.
    return document.blockCount() > 1 && document.lastBlock().text().isEmpty();
}

std::int64_t WindowDriver::logCodeUnits() const {
    // Each break between blocks is one mark in the document and two code units, CR LF.
    const QTextDocument& document = *log().document();
    // The document counts one mark for each block, the last included, hence the first minus one.
    // "abc" and "de", each ended by a break, make 3 blocks and 8 characters: 7 + 2 = 9 code units.
    return (document.characterCount() - 1) + (document.blockCount() - 1);
}

QString WindowDriver::logText() const {
    // With CR LF for each break, as Save writes it.
    QString text = control<ui::ResultsLogEdit>(QStringLiteral("Memo1"))->logText();
    // Qt parts blocks with the paragraph separator and lines within a block with the line
    // separator; both become CR LF.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

}  // namespace testsupport
