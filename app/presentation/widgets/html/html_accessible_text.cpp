/*
 * Exposes widgets that draw HTML to assistive technology. The first HtmlTextSource built installs
 * a factory once; for any object that is both a QWidget and an HtmlTextSource it returns
 * HtmlTextAccessible, which reads the words through accessibleText(). accessibleText() caches
 * visibleText() until accessibleTextChanged() clears the cache and, while accessibility is active,
 * announces the change.
 */
#include "presentation/widgets/html/html_accessible_text.h"

#include "presentation/widgets/html/html_text_block.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace velora {

namespace {

// A drawn HTML text area: its words are its name, its value and its text. The text blocks a
// rendered page is made of are no elements of their own (their words are the area's); the
// widgets that stand in for elements (a picture, a video button) are its children.
class HtmlTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    HtmlTextAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            // An explicit accessible name wins; otherwise the drawn words serve as the name.
            return name.isEmpty() ? words() : name;
        }
        if (kind == QAccessible::Value) {
            return words();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Reported read-only whatever the base state says.
        state.readOnly = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // Handing out the text interface lets a screen reader ask for ranges of the words.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return static_cast<int>(parts().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> shown = parts();
        // An index out of range gives null.
        return index >= 0 && index < shown.size() ? shown.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // -1 for an interface not among the shown children, such as a text block.
        return static_cast<int>(parts().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

    // Nothing can be selected or edited; there is no caret.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override {
        const QString all = words();
        // Offsets clamp to the words and the end never falls before the start: (-5, 3) on "Hello"
        // gives "Hel", and (4, 2) gives nothing.
        const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        const int end = std::clamp(endOffset, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(words().size()); }
    // No per-character geometry: an empty rect, and -1 for any point.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    QString words() const {
        const auto* source = qobject_cast<HtmlTextSource*>(object());
        // Empty when the object is not an HtmlTextSource.
        return source ? source->accessibleText() : QString();
    }

    QList<QAccessibleInterface*> parts() const {
        QList<QAccessibleInterface*> shown;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* part = QAccessibleWidget::child(i);
            // Text blocks are left out, their words already counting as the area's.
            if (part && !qobject_cast<HtmlTextBlock*>(part->object())) {
                shown.append(part);
            }
        }
        return shown;
    }
};

// The class name is not used; the choice rests on the object's casts.
QAccessibleInterface* htmlTextAreas(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    const auto* source = qobject_cast<HtmlTextSource*>(object);
    if (widget && source) {
        return new HtmlTextAccessible(widget, source->accessibleTextRole());
    }
    return nullptr;
}

} // namespace

HtmlTextSource::HtmlTextSource() {
    // A function-local static runs the installation once, at the first source constructed.
    static const bool installed = [] {
        QAccessible::installFactory(&htmlTextAreas);
        return true;
    }();
    Q_UNUSED(installed);
}

HtmlTextSource::~HtmlTextSource() = default;

QString HtmlTextSource::accessibleText() const {
    // Filled on the first read after a change; the field is mutable so this const call can cache.
    if (!m_text) {
        m_text = visibleText();
    }
    return *m_text;
}

void HtmlTextSource::accessibleTextChanged(QObject* widget) {
    // The cache clears even when accessibility is off, so the next read sees the new words.
    const std::optional<QString> before = std::exchange(m_text, std::nullopt);
    if (!QAccessible::isActive()) {
        return;
    }
    // A screen reader hears of the new words through whichever it follows: the name, the
    // value or the text.
    const QString after = accessibleText();
    // Unchanged words send nothing; when nothing was read before the change, before is empty and
    // the events go out.
    if (before && *before == after) {
        return;
    }
    QAccessibleEvent named(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleValueChangeEvent valued(widget, after);
    QAccessible::updateAccessibility(&valued);
    // The text update replaces everything from offset 0, the old words with the new.
    QAccessibleTextUpdateEvent updated(widget, 0, before.value_or(QString()), after);
    QAccessible::updateAccessibility(&updated);
}

} // namespace velora
