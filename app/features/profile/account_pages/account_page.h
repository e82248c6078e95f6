#pragma once

#include "core/ui/app_scope.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace velora {

class PatternAppBar;

// An account page: the pattern page bar with its title over the page's body.
class AccountPage : public QWidget {
    Q_OBJECT
public:
    explicit AccountPage(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    PatternAppBar* appBar() const { return m_appBar; }

protected:
    // Runs once the page stands on its navigator (one turn of the event loop after it was
    // built): where a page reads its state objects and starts its loads.
    virtual void pageOpened() {}
    // The state object of type T of the application scope; null outside one.
    template <typename T> T* stateObject() const {
        AppScope* scope = AppScope::of(this);
        return scope ? &scope->state().template read<T>() : nullptr;
    }
    // Puts the body under the bar, taking the rest of the height.
    void setBody(QWidget* body);
    // Whether the page still stands on its navigator's stack (the "still shown" check after a
    // wait).
    bool isShown() const;

private:
    PatternAppBar* m_appBar = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace velora
