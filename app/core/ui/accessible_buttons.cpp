#include "core/ui/accessible_buttons.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>

namespace velora {

namespace {

class ClickingButtonAccessible : public QAccessibleWidget {
public:
    ClickingButtonAccessible(QAbstractButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (button()->isEnabled()) {
            names << pressAction();
            if (button()->isCheckable()) {
                names << toggleAction();
            }
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction()) {
            if (button()->isEnabled()) {
                button()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// Asked while a button is still being built (its first text change announces it), before it
// is made checkable, so it serves every button of ours. Qt's check box offers only a toggle that
// skips its click (what the screen listens to), so check boxes are served here too.
QAccessibleInterface* ourButtons(const QString& className, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button) {
        return nullptr;
    }
    if (className.startsWith(QLatin1String("velora::"))) {
        return new ClickingButtonAccessible(button, QAccessible::Button);
    }
    if (className == QLatin1String("QCheckBox")) {
        return new ClickingButtonAccessible(button, QAccessible::CheckBox);
    }
    return nullptr;
}

} // namespace

void installAccessibleButtons() {
    static const bool installed = [] {
        QAccessible::installFactory(&ourButtons);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace velora
