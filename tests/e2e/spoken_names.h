// SPDX-License-Identifier: MIT
#pragma once

// What a screen reader must call the window and its controls: the names a user hears, for
// the tests of the real program on the accessibility bus and with Orca, and of the window
// through UI Automation on Windows. Stated here, not read from the window's code, so that a
// name changed there fails those tests. Which field is which comes from the window's
// design as the tests state it (tests/support/window_design.h).

#include <QString>

#include "tests/support/window_design.h"

namespace spoken {

inline const QString kCaption = QStringLiteral("شرکت فناوری اطلاعات ساروکین");
inline const QString kBanner = QStringLiteral("سربرگ ") + kCaption;
inline const QString kReferenceTable = QStringLiteral("جدول رکوردهای مبنا");
inline const QString kEventList = QStringLiteral("انتخاب رشته و رده سنی");
inline const QString kPersonList = QStringLiteral("انتخاب افراد");
inline const QString kCalculate = QStringLiteral("محاسبه");
inline const QString kSave = QStringLiteral("ذخیره");
inline const QString kPointsName = QStringLiteral("امتیاز");
inline const QString kLog = QStringLiteral("نتایج");

// The rows of time fields, and their units (the labels above the fields).
inline const QString kBaseRow = QStringLiteral("رکورد مبنا");
inline const QString kSwimRow = QStringLiteral("زمان شنا");
inline const QString kHundredths = QStringLiteral("صدم ثانیه");
inline const QString kSeconds = QStringLiteral("ثانیه");
inline const QString kMinutes = QStringLiteral("دقیقه");

inline QString UnitName(testsupport::design::Part part) {
    switch (part) {
        case testsupport::design::Part::kHundredths:
            return kHundredths;
        case testsupport::design::Part::kSeconds:
            return kSeconds;
        case testsupport::design::Part::kMinutes:
            return kMinutes;
    }
    return {};
}

// A time field's name: its row, then its unit, e.g. "رکورد مبنا، صدم ثانیه".
inline QString FieldName(testsupport::design::Time time, testsupport::design::Part part) {
    return (time == testsupport::design::Time::kBase ? kBaseRow : kSwimRow) + QStringLiteral("، ") +
           UnitName(part);
}

// The name of the time field that the design calls `design` (Edit1, ...).
inline QString FieldName(const char* design) {
    const testsupport::design::TimeField field = testsupport::design::TimeFieldNamed(design);
    return FieldName(field.time, field.part);
}

}  // namespace spoken
