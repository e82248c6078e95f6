#pragma once

#include <QWidget>

namespace velora::engine {

// The root view the module builds its screens in. Every completed paint of the view is a frame,
// whether it reached the screen or was drawn off screen because the view is not shown yet.
class EngineView : public QWidget {
    Q_OBJECT
public:
    explicit EngineView(const QSize& size);

    // Draws a frame from the event loop: on screen when the view is visible, off screen
    // otherwise (so a host can wait for a first frame before it shows its window).
    void requestFrame();

signals:
    // After the paint pass that drew the frame has finished.
    void frameDrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The host focuses the view; the keyboard belongs to the module's screens inside it.
    void focusInEvent(QFocusEvent* event) override;

private:
    void drawRequestedFrame();

    bool m_frameRequested = false;
    bool m_frameReportPending = false;
};

} // namespace velora::engine
