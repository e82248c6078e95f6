#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

class QTimer;

namespace velora {

// When the reader draws pages it does not show yet, so that opening a book or turning a spread
// never holds up the window: the spread to show one page per turn of the event loop, and the
// spreads around it only once the window has painted the turn just made, again one page a turn.
class SpreadDrawScheduler : public QObject {
    Q_OBJECT
public:
    // Draws one page and answers true, or answers false when none was left to draw.
    using Step = std::function<bool()>;

    SpreadDrawScheduler(Step drawShownPage, Step drawPageAhead, QObject* parent);

    // Draws the next page of the spread to show; answers whether none was left. Until then
    // `shownPageDrawn` follows on the next turn, for the owner to ask again.
    bool drawShownSpread();
    // Drawing ahead starts once the window has painted what it shows now; asked again before
    // that, it waits for the newer paint.
    void drawAheadAfterPaint();

Q_SIGNALS:
    void shownPageDrawn();
    // The window has painted what it showed when drawing ahead was last asked for.
    void painted();

protected:
    bool event(QEvent* event) override;

private:
    static constexpr QEvent::Type kPaintedEvent = static_cast<QEvent::Type>(QEvent::User + 10);

    void drawNextAhead();

    Step m_drawShownPage;
    Step m_drawPageAhead;
    QTimer* m_shownTimer = nullptr;
    QTimer* m_aheadTimer = nullptr;
    bool m_paintedPosted = false;
};

} // namespace velora
