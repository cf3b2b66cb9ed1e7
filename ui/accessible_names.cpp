// SPDX-License-Identifier: MIT
#include "accessible_names.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "scoring/event_table.h"
#include "ui/focus_spoken_first.h"
#include "ui/time_fields.h"
#include "ui_point.h"

// Persian words join their parts with a zero-width non-joiner (U+200C), written as an
// escape below so that it stays visible in the source.

namespace ui {
namespace {

// "<row>، <unit>", e.g. "رکورد مبنا، صدم ثانیه". The unit label is not made the field's
// buddy: a screen reader (Orca) speaks a labelled-by relation in place of the name, and
// the base row and the swim row would sound the same.
void NameTimeField(QLineEdit& field, QStringView rowName, const QLabel& unitLabel) {
    field.setAccessibleName(rowName.toString() + QStringLiteral("، ") + unitLabel.text());
    TellFocusBeforeSelecting(field);
}

// A list is named after the prompt it shows while no entry is chosen. Its edit part, which
// a screen reader finds as the window's focused child while the list has the focus, gets
// the same name and description.
void NameList(QComboBox& list, const QString& description) {
    for (QWidget* control :
         {static_cast<QWidget*>(&list), static_cast<QWidget*>(list.lineEdit())}) {
        control->setAccessibleName(list.placeholderText());
        control->setAccessibleDescription(description);
    }
}

// "<event>: <minutes>:<seconds>.<hundredths>" for each event, in the table's order.
QString BaseTimesOfEvents() {
    QStringList events;
    for (const scoring::TEventEntry& event : scoring::EventTable) {
        events.append(QStringLiteral("%1: %2:%3.%4")
                          .arg(QString::fromStdU16String(event.label),
                               QString::fromStdU16String(event.minutesText),
                               QString::fromStdU16String(event.secondsText),
                               QString::fromStdU16String(event.hundredthsText)));
    }
    return events.join(QStringLiteral("؛ "));
}

void NamePictures(const Ui::TForm1& form) {
    // The banner carries the name in the window's caption.
    form.Image1->setAccessibleName(
        QStringLiteral("%1 %2").arg(names::kBanner, form.Image1->window()->windowTitle()));
    form.Image2->setAccessibleName(names::kReferenceTable.toString());
    // The formatter counts a zero-width non-joiner (U+200C) by its three bytes, so it takes
    // this line of 100 characters for a longer one.
    // clang-format off
    form.Image2->setAccessibleDescription(
        QStringLiteral("رکورد مبنای رشته‌ها (دقیقه:ثانیه.صدم ثانیه): %1").arg(BaseTimesOfEvents()));
    // clang-format on
}

QString CalculateDescription(const Ui::TForm1& form) {
    return QStringLiteral("%1 را از %2 و %3 حساب می\u200cکند و یک سطر به %4 می\u200cافزاید")
        .arg(names::kPoints, form.Label8->text(), names::kSwimTimeRow, names::kResultsLog);
}

}  // namespace

QString PointsSaid(const Ui::TForm1& form) { return form.Label1->accessibleName(); }

void DescribeCalculateWithItsPoints(const Ui::TForm1& form) {
    form.Button1->setAccessibleDescription(PointsSaid(form) + QStringLiteral("؛ ") +
                                           CalculateDescription(form));
}

QString BaseTimeSaid(const Ui::TForm1& form) {
    return QStringLiteral("%1: %2:%3.%4")
        .arg(form.Label8->text(), TimeField(form, Time::kBase, TimePart::kMinutes).text(),
             TimeField(form, Time::kBase, TimePart::kSeconds).text(),
             TimeField(form, Time::kBase, TimePart::kHundredths).text());
}

void NameControlsForScreenReaders(const Ui::TForm1& form) {
    const QString baseRowName = form.Label8->text();
    for (const Time time : kTimes) {
        for (const TimePart part : kTimeParts) {
            NameTimeField(TimeField(form, time, part),
                          time == Time::kBase ? QStringView(baseRowName) : names::kSwimTimeRow,
                          UnitLabel(form, time, part));
        }
    }

    NameList(*form.ComboBox1, QStringLiteral("با انتخاب رشته، %1 پر می\u200cشود").arg(baseRowName));
    NameList(*form.ComboBox2, QStringLiteral("نام فرد انتخاب\u200cشده در سطر نتیجه می\u200cآید"));

    // A button's accessible name is its caption, kept current by Qt; only the
    // descriptions are added.
    form.Button1->setAccessibleDescription(CalculateDescription(form));
    form.Button2->setAccessibleDescription(
        QStringLiteral("%1 را در فایل lines.txt ذخیره می\u200cکند").arg(names::kResultsLog));

    form.Label1->nameForScreenReaders();
    form.Label1->setAccessibleDescription(QStringLiteral("%1 آخرین محاسبه").arg(names::kPoints));

    NamePictures(form);

    form.Memo1->setAccessibleName(names::kResultsLog.toString());
    form.Memo1->setAccessibleDescription(
        QStringLiteral(
            "هر «%1» یک سطر %2|رشته|فرد به آن می\u200cافزاید؛ متن ویرایش\u200cپذیر است و «%3» "
            "آن را در فایل lines.txt می\u200cنویسد")
            .arg(form.Button1->text(), names::kPoints, form.Button2->text()));
}

}  // namespace ui
