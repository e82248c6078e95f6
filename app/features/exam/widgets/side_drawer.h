#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QScrollArea;

namespace velora {

// A panel over the right side of its parent with a dimmed ground beside it: a blue header strip
// with the Star pattern and a white title, then its body, which scrolls. A tap on the dimmed
// ground closes it.
class SideDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 304;
    static constexpr int kHeaderHeight = 100;

    // Where the panel sits and how its header looks.
    struct Look {
        Qt::Edge edge = Qt::RightEdge;
        int headerHeight = kHeaderHeight;
        int titlePixelSize = 20;
        QFont::Weight titleWeight = QFont::Bold;
    };

    // Takes `body` over; the drawer starts closed.
    SideDrawer(const QString& title, QWidget* body, QWidget* parent);
    SideDrawer(const QString& title, QWidget* body, QWidget* parent, const Look& look);

    void open();
    void close();
    // Escape's way to close it.
    Q_INVOKABLE void dismiss() { close(); }
    bool isOpen() const { return isVisible(); }
    QWidget* panel() const { return m_panel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QWidget* m_panel = nullptr;
    Qt::Edge m_edge = Qt::RightEdge;
};

} // namespace velora
