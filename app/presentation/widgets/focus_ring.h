#pragma once

#include <QPointer>
#include <QWidget>

namespace velora {

// A clear ring in the theme's primary colour around the widget that took the keyboard focus
// from the keyboard (Tab, Shift+Tab, a shortcut), over everything inside `root`. Focus given by
// a click shows no ring. Presses pass through it.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 2;
    static constexpr int kGap = 2;

    explicit FocusRing(QWidget* root);

    // The widget the ring is drawn around; null while none is.
    QWidget* target() const { return m_target; }
    // Where the ring is drawn, in `root`'s coordinates; empty while none is.
    QRect ringRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* target);
    void place();

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace velora
