#pragma once

#include <QPointer>
#include <QWidget>

namespace velora {

// The dimmed layer under a dialog or bottom sheet; its body sits in the centre or at the bottom.
class ModalBarrier : public QWidget {
    Q_OBJECT
public:
    enum class Placement { Centre, Bottom };
    static constexpr int kMaxDialogWidth = 480;
    // A dialog body with this property (an int) fills the barrier up to that many pixels from
    // its edges instead of keeping a readable width.
    static constexpr const char* kFillInsetProperty = "modalFillInset";

    ModalBarrier(QWidget* body, Placement placement, QWidget* parent = nullptr);

    QWidget* body() const { return m_body; }

Q_SIGNALS:
    void barrierTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab go round the controls of the body only: the page under it is out of
    // reach while it shows.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBody();

    QPointer<QWidget> m_body;
    Placement m_placement;
};

} // namespace velora
