// SPDX-License-Identifier: MIT
#pragma once

// The error box: the stop icon, the message and one OK button, reading left to right.
//
// A message box label takes a plain text's reading order from its first strong letter (a
// message quoting Persian field text would read right to left) and cannot break a long
// run without spaces (a quoted 400-digit field would be cut off). So the message sits in
// a read-only text view laid out left to right, wrapped at spaces or, inside a longer run,
// anywhere; as wide as Qt's own boxes wrap at most, and scrolled when taller than half the
// screen. The text shown and copied is the message exactly.

#include <QDialog>
#include <QString>

class QPushButton;
class QShowEvent;
class QTextEdit;

namespace app {

class ErrorBox : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)

public:
    ErrorBox(const QString& title, QString message, QWidget* owner = nullptr);

    // The message as shown.
    QString text() const { return message_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sizeMessageView();

    QString message_;
    QTextEdit* view_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace app
