#pragma once

#include <QAbstractButton>

namespace velora {

// One choice of the search's kind filter: filled blue with white text when selected, outlined
// grey otherwise.
class FilterChip : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QColor kSelectedColor = QColor(0xFF366CF6);

    explicit FilterChip(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velora
