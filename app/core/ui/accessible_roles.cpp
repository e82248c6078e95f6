/*
 * Lets any widget be given an accessibility role through a property. setAccessibleRole stores the
 * role as an int and installs, once, a factory that answers each widget carrying that property
 * with a RoleAccessible of that role. For a label, its text becomes the name when no name is set,
 * and it is always the description.
 */
#include "core/ui/accessible_roles.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace velora {

namespace {

constexpr const char* kRoleProperty = "veloraAccessibleRole";

class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    // A label's text is what is said: as its name, or after the name when it has one.
    QString text(QAccessible::Text kind) const override {
        const auto* label = qobject_cast<const QLabel*>(widget());
        if (label && kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return label->text();
        }
        if (label && kind == QAccessible::Description) {
            return label->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* widgetsWithARole(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Objects without the property give an invalid variant, so the factory returns null and Qt
    // falls back to its other factories.
    const QVariant role = object ? object->property(kRoleProperty) : QVariant();
    if (widget && role.isValid()) {
        return new RoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
    }
    return nullptr;
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(&widgetsWithARole);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

} // namespace velora
