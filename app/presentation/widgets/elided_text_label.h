#pragma once

#include "presentation/themes/app_theme.h"

#include <QWidget>
#include <functional>

namespace velora {

// Plain text in one of the theme's text styles, wrapped over at most `maxLines` lines; what does
// not fit ends the last line with an ellipsis. Its height is that of the lines it shows.
class ElidedTextLabel : public QWidget {
    Q_OBJECT
public:
    using StyleOf = std::function<TextStyle(const AppTheme&)>;

    ElidedTextLabel(const QString& text, int maxLines, StyleOf style, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setAlignment(Qt::Alignment alignment);
    // The lines as shown at the current width, the last one cut when needed.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList linesFor(int width) const;
    QFont currentFont() const;

    QString m_text;
    int m_maxLines = 1;
    StyleOf m_style;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace velora
