// SPDX-License-Identifier: MIT
#include "gui_test.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace testsupport {
namespace {

ModalBoxWatch* installedWatch = nullptr;

QString Describe(const QWidget& window) {
    QString description = window.windowTitle();
    // Message boxes, Qt's and the program's own, hold their message in a "text" property.
    const QVariant text = window.property("text");
    if (text.isValid()) {
        description += QStringLiteral(": ") + text.toString();
    }
    return description;
}

bool IsHarmless(const QString& warning) {
    // The offscreen platform says what it cannot do (propagate size hints, raise a window,
    // grab the keyboard), and a root session without XDG_RUNTIME_DIR makes QStandardPaths
    // pick a directory of its own.
    static const QRegularExpression harmless(QStringLiteral(
        "^(This plugin does not support |QStandardPaths: (XDG_RUNTIME_DIR|runtime directory|"
        "wrong permissions on runtime directory))"));
    return harmless.match(warning).hasMatch();
}

}  // namespace

void UseOffscreenPlatformUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

void FailOnUnexpectedWarnings() {
    // Installed over Qt Test's own handler once it runs, so harmless messages are neither
    // printed nor counted; everything else goes on to Qt Test, which fails on warnings.
    static const QtMessageHandler testlibHandler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg && IsHarmless(message)) {
                return;
            }
            testlibHandler(type, context, message);
        });
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^")));
}

void TypeText(QWidget* widget, QStringView text) {
    for (qsizetype i = 0; i < text.size();) {
        const char32_t codePoint = QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size()
                                       ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                       : text[i].unicode();
        const qsizetype units = codePoint > 0xFFFF ? 2 : 1;
        const QString typed = text.mid(i, units).toString();
        if (codePoint < 0x80) {
            QTest::keyClick(widget, static_cast<char>(codePoint));
        } else {
            // A keyboard layout reports such a key by its upper-case code point.
            const auto key = static_cast<Qt::Key>(QChar::toUpper(codePoint));
            QTest::sendKeyEvent(QTest::Click, widget, key, typed, Qt::NoModifier);
        }
        i += units;
    }
}

ModalBoxWatch::ModalBoxWatch() {
    installedWatch = this;
    qApp->installEventFilter(this);
}

ModalBoxWatch::~ModalBoxWatch() {
    qApp->removeEventFilter(this);
    installedWatch = nullptr;
}

ModalBoxWatch* ModalBoxWatch::instance() { return installedWatch; }

bool ModalBoxWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && expecting_ == 0) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && widget->isModal()) {
            const QString description = Describe(*widget);
            unexpected_.append(description);
            QTest::qFail(qPrintable(QStringLiteral("unexpected modal box \"%1\"").arg(description)),
                         __FILE__, __LINE__);
            // Close it once its event loop runs, so the test goes on.
            QTimer::singleShot(0, widget, [box = QPointer<QWidget>(widget)] {
                if (box) {
                    box->close();
                }
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

ExpectModalBoxes::ExpectModalBoxes() {
    if (installedWatch) {
        ++installedWatch->expecting_;
    }
}

ExpectModalBoxes::~ExpectModalBoxes() {
    if (installedWatch) {
        --installedWatch->expecting_;
    }
}

}  // namespace testsupport
