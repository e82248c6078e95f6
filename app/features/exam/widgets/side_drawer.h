#pragma once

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

    // Takes `body` over; the drawer starts closed.
    SideDrawer(const QString& title, QWidget* body, QWidget* parent);

    void open();
    void close();
    bool isOpen() const { return isVisible(); }
    QWidget* panel() const { return m_panel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QWidget* m_panel = nullptr;
};

} // namespace velora
