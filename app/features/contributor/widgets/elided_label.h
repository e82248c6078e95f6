#pragma once

#include <QString>
#include <QWidget>

namespace velora {

// Plain text wrapped over at most `maxLines` lines; what does not fit ends in an ellipsis.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, int maxLines, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setTextColor(const QColor& color);
    // The text as drawn at the current width, one entry per line.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesFor(int width) const;

    QString m_text;
    int m_maxLines = 1;
    QColor m_color;
};

} // namespace velora
