/*
 * Keeps a stack of entries: pages, dialogs and bottom sheets, each parented to the navigator and
 * spread over its full rect. Named pushes build pages through the route factory and attach their
 * RouteSettings as a child object, which settingsOf finds by walking up the parents. A modal wraps
 * its body in a ModalBarrier, and showModal stays suspended until pop or removal wakes its
 * ModalCompletion. After each stack change, relayout shows only the top page and what lies above
 * it.
 */
#include "core/ui/navigator.h"

#include "core/diagnostics/log_categories.h"
#include "core/ui/escape_actions.h"
#include "core/ui/modal_barrier.h"
#include "core/ui/modal_completion.h"
#include "core/ui/page_scroll_keys.h"

#include <QDebug>
#include <QKeyEvent>
#include <QResizeEvent>

namespace velora {

namespace {

// Attached to each entry's widget so pages can find the settings they were opened with.
class RouteSettingsHolder : public QObject {
public:
    RouteSettingsHolder(RouteSettings settings, QObject* parent)
        : QObject(parent)
        , settings(std::move(settings)) {}
    RouteSettings settings;
};

} // namespace

// widget is a QPointer, so an entry whose widget was deleted elsewhere reads null; completion is
// set only for dialogs and sheets.
struct Navigator::Entry {
    QPointer<QWidget> widget;
    RouteKind kind = RouteKind::Page;
    std::shared_ptr<ModalCompletion> completion;
};

Navigator::Navigator(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("navigator"));
}

Navigator::~Navigator() {
    // The pages go first; then whoever awaits a modal resumes without a value, as no event loop
    // may turn again to end that wait.
    std::vector<std::unique_ptr<Entry>> entries = std::move(m_entries);
    // The navigator's own list stays empty while the pages are deleted, so nothing reached during
    // their destruction sees stale entries.
    m_entries.clear();
    for (const auto& entry : entries) {
        // Deleted at once rather than with deleteLater, since no event loop is expected to turn
        // again. An entry whose widget is already gone gives null, and deleting null does nothing.
        delete entry->widget.data();
    }
    for (const auto& entry : entries) {
        if (entry->completion) {
            entry->completion->done.end();
        }
    }
}

QWidget* Navigator::build(const RouteSettings& settings) {
    if (!m_factory) {
        qCWarning(lcUi).noquote() << "Navigator has no routes; cannot open" << settings.name;
        // An empty placeholder widget is returned, so the push still happens and the stack stays
        // consistent.
        return new QWidget;
    }
    return m_factory(settings);
}

void Navigator::pushNamed(const QString& name, std::any argument) {
    RouteSettings settings{name, std::move(argument)};
    push(build(settings), settings);
}

void Navigator::pushReplacementNamed(const QString& name, std::any argument) {
    RouteSettings settings{name, std::move(argument)};
    pushReplacement(build(settings), settings);
}

void Navigator::pushNamedAndRemoveAll(const QString& name, std::any argument) {
    RouteSettings settings{name, std::move(argument)};
    pushAndRemoveAll(build(settings), settings);
}

void Navigator::push(QWidget* page, RouteSettings settings) {
    pushEntry(page, std::move(settings), RouteKind::Page);
    relayout();
    Q_EMIT stackChanged();
}

void Navigator::pushReplacement(QWidget* page, RouteSettings settings) {
    pushEntry(page, std::move(settings), RouteKind::Page);
    // Removes the previous top, now second from the end. For example, [A, B] plus C gives [A, B,
    // C] and then [A, C].
    if (m_entries.size() >= 2) {
        removeEntryAt(m_entries.size() - 2, {});
    }
    relayout();
    Q_EMIT stackChanged();
}

void Navigator::pushAndRemoveAll(QWidget* page, RouteSettings settings) {
    pushEntry(page, std::move(settings), RouteKind::Page);
    // Everything under the new page is removed, modals included; anyone awaiting them resumes with
    // an empty result.
    removeAllBelowTop();
    relayout();
    Q_EMIT stackChanged();
}

Navigator::Entry& Navigator::pushEntry(QWidget* widget, RouteSettings settings, RouteKind kind) {
    auto entry = std::make_unique<Entry>();
    widget->setParent(this);
    // Owned by the widget, so the settings are deleted with it.
    new RouteSettingsHolder(std::move(settings), widget);
    entry->widget = widget;
    entry->kind = kind;
    if (kind == RouteKind::Page) {
        // A page paints its own ground: the window under it may be see-through.
        widget->setAutoFillBackground(true);
    }
    m_entries.push_back(std::move(entry));
    widget->setGeometry(rect());
    widget->show();
    widget->raise();
    return *m_entries.back();
}

void Navigator::removeEntryAt(std::size_t index, std::any result) {
    std::unique_ptr<Entry> entry = std::move(m_entries.at(index));
    // The entry is erased before the wake, so an awaiter resuming inside wake() sees the stack
    // without it.
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    if (entry->widget) {
        entry->widget->hide();
        // Hidden now and deleted from the event loop, so handlers still running in that widget are
        // not left inside a deleted object.
        entry->widget->deleteLater();
    }
    if (entry->completion) {
        entry->completion->result = std::move(result);
        // Resumes whoever awaits the modal; the stack is already consistent here.
        entry->completion->done.wake();
    }
}

void Navigator::removeAllBelowTop() {
    while (m_entries.size() > 1) {
        removeEntryAt(0, {});
    }
}

void Navigator::pop(std::any result) {
    if (m_entries.empty()) {
        return;
    }
    // A lone modal can still be popped, which leaves the stack empty.
    if (m_entries.size() == 1 && m_entries.back()->kind == RouteKind::Page) {
        return; // the last page stays
    }
    // Take the completion out first so the stack is updated before anyone resumes.
    std::unique_ptr<Entry> entry = std::move(m_entries.back());
    m_entries.pop_back();
    if (entry->widget) {
        entry->widget->hide();
        entry->widget->deleteLater();
    }
    // relayout and stackChanged run before the wake, so the awaiter resumes with the new top
    // already shown.
    relayout();
    Q_EMIT stackChanged();
    if (entry->completion) {
        entry->completion->result = std::move(result);
        entry->completion->done.wake();
    }
}

QCoro::Task<std::any> Navigator::showDialog(QWidget* body, bool barrierDismissible) {
    return showModal(body, barrierDismissible, RouteKind::Dialog);
}

QCoro::Task<std::any> Navigator::showBottomSheet(QWidget* body, bool barrierDismissible) {
    return showModal(body, barrierDismissible, RouteKind::BottomSheet);
}

QCoro::Task<std::any> Navigator::showModal(QWidget* body, bool barrierDismissible, RouteKind kind) {
    // Shared between the entry and this coroutine frame, so the result survives the entry's
    // removal until the awaiter reads it.
    auto completion = std::make_shared<ModalCompletion>();
    auto* barrier =
        new ModalBarrier(body, kind == RouteKind::BottomSheet ? ModalBarrier::Placement::Bottom
                                                              : ModalBarrier::Placement::Centre);
    QPointer<Navigator> self(this);
    QPointer<ModalBarrier> guard(barrier);
    if (barrierDismissible) {
        connect(barrier, &ModalBarrier::barrierTapped, this, [self, guard]() {
            // Pops only while this barrier is the top entry; a tap after a newer modal covered it,
            // or after the navigator is gone, is ignored.
            if (self && guard && self->topEntry() == guard) {
                self->pop();
            }
        });
    }
    Entry& entry = pushEntry(barrier, {}, kind);
    entry.completion = completion;
    relayout();
    Q_EMIT stackChanged();
    // Focus moves into the body, so key presses start inside the dialog rather than on the page
    // beneath.
    body->setFocus();
    co_await completion->done;
    // The result is an empty any when the modal was removed under a replacement push or by the
    // navigator's destruction.
    co_return completion->result;
}

QStringList Navigator::routeNames() const {
    QStringList names;
    for (const auto& entry : m_entries) {
        const RouteSettings* settings = entry->widget ? settingsOf(entry->widget) : nullptr;
        // Modals are pushed with default settings, so their names are empty, and an entry whose
        // widget is gone gives an empty string; the list keeps one name per entry.
        names << (settings ? settings->name : QString());
    }
    return names;
}

QWidget* Navigator::topEntry() const {
    return m_entries.empty() ? nullptr : m_entries.back()->widget.data();
}

RouteKind Navigator::topKind() const {
    return m_entries.empty() ? RouteKind::Page : m_entries.back()->kind;
}

// The nearest page under any modals; it is null only when the stack holds no page.
QWidget* Navigator::topPage() const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if ((*it)->kind == RouteKind::Page) {
            return (*it)->widget.data();
        }
    }
    return nullptr;
}

QList<QWidget*> Navigator::entryWidgets() const {
    QList<QWidget*> widgets;
    for (const auto& entry : m_entries) {
        QWidget* widget = entry->widget.data();
        if (auto* barrier = qobject_cast<ModalBarrier*>(widget)) {
            // A barrier is swapped for its body, so callers get the dialog's own widget rather
            // than the dimmed layer.
            widget = barrier->body();
        }
        widgets << widget;
    }
    return widgets;
}

bool Navigator::contains(const QWidget* widget) const {
    // Walks up from widget, so a descendant of an entry at any depth counts as contained.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        for (const auto& entry : m_entries) {
            if (entry->widget == w) {
                return true;
            }
        }
    }
    return false;
}

const RouteSettings* Navigator::settingsOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Only direct children are searched at each level, so the holder of the nearest ancestor
        // that carries one wins.
        const auto holders = w->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly);
        for (QObject* child : holders) {
            // A dynamic_cast is used because RouteSettingsHolder has no Q_OBJECT to support
            // qobject_cast.
            if (auto* holder = dynamic_cast<RouteSettingsHolder*>(child)) {
                return &holder->settings;
            }
        }
    }
    return nullptr;
}

Navigator* Navigator::of(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(w)) {
            return navigator;
        }
    }
    return nullptr;
}

bool Navigator::handleEscape() {
    QWidget* top = topEntry();
    if (!top) {
        return false;
    }
    if (auto* barrier = qobject_cast<ModalBarrier*>(top)) {
        // As a tap beside it: only a dismissible dialog or sheet closes.
        Q_EMIT barrier->barrierTapped();
        return true;
    }
    // Without a modal on top, Escape goes to the page's marked overlays and back buttons.
    return EscapeActions::run(top);
}

void Navigator::keyPressEvent(QKeyEvent* event) {
    // Only an unmodified Escape is taken; Shift+Escape and similar keys fall through to page
    // scrolling and the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && handleEscape()) {
        event->accept();
        return;
    }
    if (PageScrollKeys::run(topEntry(), event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Navigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void Navigator::relayout() {
    // Everything from the top full page upward is drawn; pages below it are hidden.
    std::size_t firstVisible = 0;
    // Counts down to the last Page. For example, [page, page, dialog] gives 1, which shows the
    // second page and the dialog.
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        if (m_entries[i]->kind == RouteKind::Page) {
            firstVisible = i;
            break;
        }
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        QWidget* widget = m_entries[i]->widget;
        if (!widget) {
            continue;
        }
        widget->setGeometry(rect());
        // With no page at all, firstVisible stays 0 and every modal shows.
        widget->setVisible(i >= firstVisible);
        if (i >= firstVisible) {
            // Raised in stack order, so each later entry ends up above the ones before it.
            widget->raise();
        }
    }
    // Focus is moved only when it lies outside the top entry, so a focused field inside it keeps
    // its focus across resizes.
    if (QWidget* top = topEntry(); top && !top->isAncestorOf(focusWidget())) {
        top->setFocus();
    }
}

QWidget* NavigatorKey::currentContext() const {
    // Null without a navigator or with an empty stack.
    return m_navigator ? m_navigator->topEntry() : nullptr;
}

NavigatorKey& navigatorKey() {
    static NavigatorKey key;
    return key;
}

} // namespace velora
