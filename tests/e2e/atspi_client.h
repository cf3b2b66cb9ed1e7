// SPDX-License-Identifier: MIT
#pragma once

// What a screen reader sees of a program on the accessibility bus (AT-SPI), read through
// libatspi as one reads it: objects with a role, a name, a description, states, text and
// actions, and the events they send. Only Qt types cross this header, so the tests never
// meet GLib's.

#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

// libatspi's own name for its object type, so that this header needs no libatspi header.
struct _AtspiAccessible;  // NOLINT(bugprone-reserved-identifier)

namespace atspi {

// One object on the bus. Every read asks the program anew (nothing is cached).
class Node {
public:
    Node() = default;

    bool valid() const { return accessible_ != nullptr; }
    QString role() const;  // "frame", "push button", "combo box", "list item", "alert", ...
    QString name() const;
    QString description() const;
    QStringList states() const;  // "focused", "showing", "selected", ...
    bool has(const QString& state) const { return states().contains(state); }
    qint64 processId() const;

    int childCount() const;
    Node child(int index) const;
    // Every object below this one, depth first.
    QList<Node> descendants() const;
    // Those with the role and name given; an empty name matches any.
    QList<Node> find(const QString& role, const QString& name = QString()) const;

    // The text interface: the whole text, or nothing where the object has none.
    std::optional<QString> text() const;
    // The editable-text interface: replaces the whole text; false where refused.
    bool setText(const QString& text) const;
    // The action interface: the actions' names, and doing one by name (case ignored).
    QStringList actions() const;
    bool doAction(const QString& name) const;

    // Whether two nodes are the same object.
    bool operator==(const Node& other) const;

private:
    explicit Node(_AtspiAccessible* accessible);  // takes the reference
    friend Node AdoptNode(_AtspiAccessible* accessible);
    friend Node ApplicationOf(qint64 processId);

    std::shared_ptr<_AtspiAccessible> accessible_;
};

// Connects to the accessibility bus; false where libatspi cannot reach it.
bool Connect();

// The program with that process id among the bus's applications; invalid if none.
Node ApplicationOf(qint64 processId);

// One event as a screen reader receives it.
struct Event {
    QString type;  // "object:state-changed:showing", "object:property-change:accessible-name", ...
    QString sourceRole;  // of the object that sent it, read when it arrived
    QString sourceName;
    int detail1 = 0;
};

// Records the events of the given kinds ("object:state-changed", "object:property-change",
// "object:text-changed", "focus:") from the moment it exists; they arrive while the event
// loop runs.
class EventLog {
public:
    explicit EventLog(QStringList kinds);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    const QList<Event>& events() const { return events_; }
    void clear() { events_.clear(); }

private:
    static void received(void* atspiEvent, void* log);

    QStringList kinds_;
    void* listener_ = nullptr;
    QList<Event> events_;
};

}  // namespace atspi
