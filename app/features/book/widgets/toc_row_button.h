#pragma once

#include <QAbstractButton>
#include <QString>

namespace velora {

// One pressable row of the table of contents: a title, word-wrapped, and at its right either
// the label of its page or an arrow that tells whether its children are shown.
class TocRowButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Trailing { PageLabel, ArrowUp, ArrowDown };

    TocRowButton(const QString& title, int fontSize, QWidget* parent = nullptr);

    void setTrailing(Trailing trailing, const QString& pageLabel = {});
    Trailing trailing() const { return m_trailing; }
    QString pageLabel() const { return m_pageLabel; }
    // Highlighted rows are drawn on the primary colour with white text.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    // Whether highlighted text is bold (child rows) or keeps its weight (headers).
    void setBoldWhenHighlighted(bool bold) { m_boldWhenHighlighted = bold; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    int trailingWidth() const;
    QColor textColor() const;

    int m_fontSize;
    Trailing m_trailing = Trailing::PageLabel;
    QString m_pageLabel;
    bool m_highlighted = false;
    bool m_boldWhenHighlighted = false;
};

} // namespace velora
