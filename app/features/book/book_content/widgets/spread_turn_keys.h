#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QAbstractScrollArea;
class QShortcut;
class QWidget;

namespace velora {

// The reader's keys for moving between spreads, whichever of its controls has the focus: Left
// and Right turn to the previous and next spread; PageUp and PageDown scroll a pane a screen,
// the pane around the focus first, and turn only when no pane can scroll further that way. A
// text field keeps its own Left and Right: it claims them before any shortcut. While the
// drawer is open the keys are its own.
class SpreadTurnKeys : public QObject {
    Q_OBJECT
public:
    // The panes shown, in reading order.
    using Panes = std::function<QList<QAbstractScrollArea*>()>;
    // Turns by one spread: -1 back, 1 on.
    using Turn = std::function<void(int direction)>;

    SpreadTurnKeys(QWidget* reader, QWidget* drawer, Panes panes, Turn turn);

    // The keys work only while the spread is shown (not over the spinner or the empty form).
    void setSpreadShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addKey(int key, std::function<void()> action);
    void pageKey(int direction);
    void updateEnabled();

    QWidget* m_drawer = nullptr;
    Panes m_panes;
    Turn m_turn;
    QList<QShortcut*> m_shortcuts;
    bool m_spreadShown = false;
};

} // namespace velora
