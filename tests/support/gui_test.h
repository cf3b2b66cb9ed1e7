// SPDX-License-Identifier: MIT
#pragma once

// Helpers for Qt Test programs that drive widgets.
//
//   SWIMPOINTS_GUI_TEST_MAIN(TestClass)   instead of QTEST_MAIN: uses the offscreen
//       platform unless QT_QPA_PLATFORM names another, and watches for modal boxes.
//   testsupport::FailOnUnexpectedWarnings()   call in init(): any Qt warning fails the
//       running test, except the known harmless ones of the offscreen platform and of a
//       root session without XDG_RUNTIME_DIR, which are dropped unprinted.
//   testsupport::TypeText(widget, text)   types any text, Persian included, key by key
//       (QTest::keyClicks sends only the Latin-1 part of each character).
//   testsupport::ExpectModalBoxes   while one lives, modal boxes are the test's business.
//
// A modal box that appears while no ExpectModalBoxes lives fails the running test and is
// closed, so that a test never hangs in a box nobody answers.

#include <QObject>
#include <QStringList>
#include <QStringView>
#include <QtTest>

class QWidget;

namespace testsupport {

// Sets QT_QPA_PLATFORM=offscreen unless the environment already names a platform.
// Must run before the application object is created.
void UseOffscreenPlatformUnlessSet();

void FailOnUnexpectedWarnings();

void TypeText(QWidget* widget, QStringView text);

class ModalBoxWatch : public QObject {
    Q_OBJECT

public:
    // Watches every window of the application from now on.
    ModalBoxWatch();
    ~ModalBoxWatch() override;

    static ModalBoxWatch* instance();

    // Titles and texts of the unexpected boxes seen so far.
    QStringList unexpectedBoxes() const { return unexpected_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ExpectModalBoxes;
    int expecting_ = 0;
    QStringList unexpected_;
};

class ExpectModalBoxes {
public:
    ExpectModalBoxes();
    ~ExpectModalBoxes();
    ExpectModalBoxes(const ExpectModalBoxes&) = delete;
    ExpectModalBoxes& operator=(const ExpectModalBoxes&) = delete;
};

}  // namespace testsupport

#define SWIMPOINTS_GUI_TEST_MAIN(TestObject)          \
    int main(int argc, char* argv[]) {                \
        testsupport::UseOffscreenPlatformUnlessSet(); \
        QApplication app(argc, argv);                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);      \
        testsupport::ModalBoxWatch modalBoxWatch;     \
        TestObject testObject;                        \
        QTEST_SET_MAIN_SOURCE_PATH                    \
        return QTest::qExec(&testObject, argc, argv); \
    }
