#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <functional>

namespace velora {

// A move button of the exam bottom bar, at least 150 x 50: "Kembali" with a chevron before the
// text, or the filled forward button ("Lanjut", "Selesai") with its mark after the text. A
// button without an action is disabled: grey text on light grey.
class StepButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Back, Forward };
    static inline const QColor kDisabledText = QColor(0xFFBDBDBD);
    static inline const QColor kDisabledBackground = QColor(0xFFEEEEEE);

    StepButton(Kind kind, const QString& text, std::function<void()> onPressed,
               QWidget* parent = nullptr);

    // The chevron or check mark shown beside the text.
    enum class Mark { ChevronLeft, ChevronRight, Check };
    void setMark(Mark mark);
    Mark mark() const { return m_mark; }
    QColor backgroundColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    Mark m_mark;
};

} // namespace velora
