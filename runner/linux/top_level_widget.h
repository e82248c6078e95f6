#pragma once

#include <QWidget>
#include <functional>

namespace velora {

// The host's top-level window on Qt. Each event goes to the owner's handler first, the way a
// window procedure sees a message before the default handling.
class TopLevelWidget : public QWidget {
    Q_OBJECT
public:
    using EventHandler = std::function<bool(QEvent*)>;

    explicit TopLevelWidget(EventHandler handler);

    // The owner goes before the widget does: no events reach it after this.
    void DetachHandler() { handler_ = nullptr; }

protected:
    bool event(QEvent* event) override;

private:
    EventHandler handler_;
};

} // namespace velora
