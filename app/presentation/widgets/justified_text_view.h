#pragma once

#include "presentation/themes/app_theme.h"

#include <QString>
#include <QWidget>
#include <functional>

class QTextDocument;

namespace velora {

// A block of plain text, justified, with a line height of 1.5, in one of the theme's text
// styles. Markup in the text is shown as it stands, and nothing is ever loaded for it.
class JustifiedTextView : public QWidget {
    Q_OBJECT
public:
    using StyleOf = std::function<TextStyle(const AppTheme&)>;
    static constexpr int kLineHeightPercent = 150;

    JustifiedTextView(const QString& text, StyleOf style, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    const QTextDocument& document() const { return *m_document; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    QString m_text;
    StyleOf m_style;
    QTextDocument* m_document = nullptr;
    bool m_rebuilding = false;
};

} // namespace velora
