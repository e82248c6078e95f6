#pragma once

#include <QPointer>
#include <QWidget>

class QFocusEvent;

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

    // The ring of `target` goes around `frame`, an ancestor that draws the control's own box (a
    // form field's rounded box), its corners following the frame's `radius`. The control then
    // leaves out its own focus border while the ring is around it: one mark, not two.
    static void drawAround(QWidget* target, QWidget* frame, qreal radius);
    // Whether the ring is around a widget after its focus arrived or left with `event`, given
    // whether it was before: focus from the keyboard shows it, focus from a click does not, and
    // focus leaving for another window (a pop-up) keeps it.
    static bool ringedAfter(const QFocusEvent& event, bool ringed);

    // The widget the ring is drawn around; null while none is.
    QWidget* target() const { return m_target; }
    // Where the ring is drawn, in `root`'s coordinates; empty while none is.
    QRect ringRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the ring goes around for `target`: its frame, else the widget itself.
    static QWidget* outlineOf(QWidget* target);
    void follow(QWidget* target);
    void place();

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace velora
