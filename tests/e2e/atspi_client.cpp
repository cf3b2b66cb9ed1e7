// SPDX-License-Identifier: MIT
// libatspi's headers come first, before Qt's keywords are defined.
#include <atspi/atspi.h>

#include "atspi_client.h"

#include <QRegularExpression>
#include <utility>

namespace atspi {
namespace {

// Takes over a string that the library has allocated: the text is copied and the original freed,
// so the caller must not use the pointer again. A null pointer gives a null QString, and g_free
// accepts it.
QString Take(gchar* text) {
    QString taken = text != nullptr ? QString::fromUtf8(text) : QString();
    g_free(text);
    return taken;
}

// Reports and clears an error; true when there was one. An object that went away while
// it was read (a box closing) is simply not there, and is not reported.
bool Failed(GError*& error) {
    if (error == nullptr) {
        return false;
    }
    if (!QString::fromUtf8(error->message).startsWith(QStringLiteral("No such object path"))) {
        qWarning("AT-SPI: %s", error->message);
    }
    // Also sets the caller's pointer to null, so the same variable can go into the next call and a
    // second check of it returns false.
    g_clear_error(&error);
    return true;
}

// Returns the short name GLib registers for the value, such as "multi-line", which is the form the
// tests compare. A value without a name comes back as its number.
QString StateName(AtspiStateType state) {
    auto* states = static_cast<GEnumClass*>(g_type_class_ref(ATSPI_TYPE_STATE_TYPE));
    const GEnumValue* value = g_enum_get_value(states, state);
    // Copied before the class reference is released, because the entry belongs to the class.
    QString name = value != nullptr ? QString::fromUtf8(value->value_nick) : QString::number(state);
    g_type_class_unref(states);
    return name;
}

}  // namespace

// Takes over the caller's reference without adding one, so the caller must own it and must not
// release it.
Node AdoptNode(AtspiAccessible* accessible) { return Node(accessible); }

Node::Node(AtspiAccessible* accessible) {
    if (accessible != nullptr) {
        // Copies of a node share this one reference, and the last copy to go releases it. A null
        // pointer leaves the node invalid.
        accessible_.reset(accessible, [](AtspiAccessible* object) { g_object_unref(object); });
    }
}

// An object that has gone gives an empty role, so a search for a named role passes over it.
QString Node::role() const {
    GError* error = nullptr;
    QString role = Take(atspi_accessible_get_role_name(accessible_.get(), &error));
    return Failed(error) ? QString() : role;
}

QString Node::name() const {
    GError* error = nullptr;
    QString name = Take(atspi_accessible_get_name(accessible_.get(), &error));
    return Failed(error) ? QString() : name;
}

QString Node::description() const {
    GError* error = nullptr;
    QString description = Take(atspi_accessible_get_description(accessible_.get(), &error));
    return Failed(error) ? QString() : description;
}

QStringList Node::states() const {
    QStringList names;
    AtspiStateSet* set = atspi_accessible_get_state_set(accessible_.get());
    if (set == nullptr) {
        return names;
    }
    // Both the array and the set belong to this function, so both are released below, the array
    // with its elements.
    GArray* states = atspi_state_set_get_states(set);
    for (guint i = 0; states != nullptr && i < states->len; ++i) {
        names.append(StateName(g_array_index(states, AtspiStateType, i)));
    }
    if (states != nullptr) {
        g_array_free(states, TRUE);
    }
    g_object_unref(set);
    return names;
}

// The -1 on failure matches no real process, so the lookup by process just moves on to the next
// application.
qint64 Node::processId() const {
    GError* error = nullptr;
    const guint id = atspi_accessible_get_process_id(accessible_.get(), &error);
    return Failed(error) ? -1 : static_cast<qint64>(id);
}

int Node::childCount() const {
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(accessible_.get(), &error);
    // Zero makes an object that went away look like one without children, which ends the walk
    // there quietly.
    return Failed(error) ? 0 : count;
}

Node Node::child(int index) const {
    GError* error = nullptr;
    AtspiAccessible* child = atspi_accessible_get_child_at_index(accessible_.get(), index, &error);
    return Failed(error) ? Node() : Node(child);
}

// NOLINTNEXTLINE(misc-no-recursion): the window's tree is a few levels deep.
QList<Node> Node::descendants() const {
    QList<Node> found;
    const int count = childCount();
    for (int i = 0; i < count; ++i) {
        const Node next = child(i);
        if (next.valid()) {
            found.append(next);
            found.append(next.descendants());
        }
    }
    return found;
}

QList<Node> Node::find(const QString& role, const QString& name) const {
    QList<Node> found;
    for (const Node& node : descendants()) {
        // The role is compared first, so the name is fetched just for objects of the right role.
        // An empty name matches any.
        if (node.role() == role && (name.isEmpty() || node.name() == name)) {
            found.append(node);
        }
    }
    return found;
}

// No value means that the object offers no text or that reading it failed, which callers can tell
// from a text that is empty.
std::optional<QString> Node::text() const {
    AtspiText* text = atspi_accessible_get_text_iface(accessible_.get());
    if (text == nullptr) {
        return std::nullopt;
    }
    GError* error = nullptr;
    const gint count = atspi_text_get_character_count(text, &error);
    QString whole;
    if (!Failed(error)) {
        whole = Take(atspi_text_get_text(text, 0, count, &error));
    }
    g_object_unref(text);
    if (Failed(error)) {
        return std::nullopt;
    }
    return whole;
}

// True means that the program accepted the call, not that the field already shows the text; the
// caller has to read it back.
bool Node::setText(const QString& text) const {
    AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(accessible_.get());
    if (editable == nullptr) {
        return false;
    }
    GError* error = nullptr;
    const gboolean done =
        atspi_editable_text_set_text_contents(editable, text.toUtf8().constData(), &error);
    g_object_unref(editable);
    return !Failed(error) && done != FALSE;
}

// The position in the list is the action's index on the bus, which doAction relies on.
QStringList Node::actions() const {
    QStringList names;
    AtspiAction* action = atspi_accessible_get_action_iface(accessible_.get());
    if (action == nullptr) {
        return names;
    }
    GError* error = nullptr;
    const gint count = atspi_action_get_n_actions(action, &error);
    // The condition checks the count call first and then each name call, so the loop ends at the
    // first error.
    for (gint i = 0; !Failed(error) && i < count; ++i) {
        names.append(Take(atspi_action_get_action_name(action, i, &error)));
    }
    g_object_unref(action);
    return names;
}

bool Node::doAction(const QString& name) const {
    // The match covers the whole name without regard to case, so "press" finds "Press". Escaping
    // makes special characters in the name stand for themselves.
    const int index = static_cast<int>(actions().indexOf(QRegularExpression(
        QRegularExpression::escape(name), QRegularExpression::CaseInsensitiveOption)));
    if (index < 0) {
        return false;
    }
    AtspiAction* action = atspi_accessible_get_action_iface(accessible_.get());
    GError* error = nullptr;
    const gboolean done = atspi_action_do_action(action, index, &error);
    g_object_unref(action);
    return !Failed(error) && done != FALSE;
}

bool Node::operator==(const Node& other) const {
    // Two invalid nodes count as equal, and an invalid one never equals a valid one. Checking this
    // first keeps the null pointers from being followed below.
    if (!valid() || !other.valid()) {
        return valid() == other.valid();
    }
    // The same application and the same object path.
    return QString::fromUtf8(accessible_->parent.app->bus_name) ==
               QString::fromUtf8(other.accessible_->parent.app->bus_name) &&
           QString::fromUtf8(accessible_->parent.path) ==
               QString::fromUtf8(other.accessible_->parent.path);
}

bool Connect() {
    if (atspi_init() > 1) {  // 0: connected now, 1: already connected
        return false;
    }
    // The desktop is fetched as a proof that the connection can be used, and released again at
    // once.
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (desktop == nullptr) {
        return false;
    }
    g_object_unref(desktop);
    return true;
}

// The applications on the bus are the desktop's children. Comparing process numbers and not names
// picks out the very program that was started.
Node ApplicationOf(qint64 processId) {
    const Node desktop = AdoptNode(atspi_get_desktop(0));
    const int count = desktop.valid() ? desktop.childCount() : 0;
    for (int i = 0; i < count; ++i) {
        Node application = desktop.child(i);
        if (application.valid() && application.processId() == processId) {
            // Every read goes to the program: what it shows now, not what it showed.
            atspi_accessible_set_cache_mask(application.accessible_.get(), ATSPI_CACHE_NONE);
            return application;
        }
    }
    return {};
}

EventLog::EventLog(QStringList kinds) : kinds_(std::move(kinds)) {
    // The listener gets this object's address, so the log must stay in place while it is
    // subscribed.
    AtspiEventListener* listener = atspi_event_listener_new(
        [](AtspiEvent* event, void* log) { EventLog::received(event, log); }, this, nullptr);
    for (const QString& kind : kinds_) {
        GError* error = nullptr;
        atspi_event_listener_register(listener, kind.toUtf8().constData(), &error);
        // A kind that cannot be registered leaves a warning, and the remaining ones are still
        // tried.
        Failed(error);
    }
    listener_ = listener;
}

// Each kind is deregistered before the listener is released, so that no later event is delivered
// to a log that no longer exists.
EventLog::~EventLog() {
    auto* listener = static_cast<AtspiEventListener*>(listener_);
    for (const QString& kind : kinds_) {
        GError* error = nullptr;
        atspi_event_listener_deregister(listener, kind.toUtf8().constData(), &error);
        g_clear_error(&error);
    }
    g_object_unref(listener);
}

void EventLog::received(void* atspiEvent, void* log) {
    auto* event = static_cast<AtspiEvent*>(atspiEvent);
    Event seen;
    seen.type = QString::fromUtf8(event->type);
    seen.detail1 = event->detail1;
    if (event->source != nullptr) {
        // Read as the event arrives; an object gone since (a closed box's) has neither.
        GError* error = nullptr;
        seen.sourceRole = Take(atspi_accessible_get_role_name(event->source, &error));
        // Cleared between the two reads because a GError pointer must be null when it is passed to
        // the next call.
        g_clear_error(&error);
        seen.sourceName = Take(atspi_accessible_get_name(event->source, &error));
        g_clear_error(&error);
    }
    static_cast<EventLog*>(log)->events_.append(seen);
    // The callback owns the event it is given, so it is freed here, once what the tests need has
    // been copied out.
    g_boxed_free(atspi_event_get_type(), event);
}

}  // namespace atspi
