#pragma once

#include "presentation/themes/app_theme.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace velora {

// Plain text wrapped over at most `maxLines` lines, the last one cut with an ellipsis when the
// text is longer. Its text style follows the theme.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    using StyleOf = std::function<TextStyle(const AppTheme&)>;

    ElidedLabel(const QString& text, int maxLines, StyleOf style, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    // Left unless set; each line is aligned on its own.
    void setAlignment(Qt::Alignment alignment);
    int maxLines() const { return m_maxLines; }
    // The text as drawn at the current width: whole lines joined by "\n", the last one elided.
    QString shownText() const;
    bool isElided() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The lines shown at `width`, the last one already elided.
    QStringList linesFor(int width, bool* elided = nullptr) const;
    void refreshFromTheme();

    QString m_text;
    int m_maxLines;
    StyleOf m_style;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace velora
