#pragma once

#include "presentation/widgets/html/html_accessible_text.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QTextDocument;

namespace velora {

// A block of HTML from the service, drawn read-only at the width it is given. It loads no
// resource (no local file, no picture), runs nothing and lets clicks through to its parent.
// Assistive technology reads it as static text of its visible text.
class HtmlTextView : public QWidget, public HtmlTextSource {
    Q_OBJECT
    Q_INTERFACES(velora::HtmlTextSource)
public:
    explicit HtmlTextView(const QString& html, QWidget* parent = nullptr);
    ~HtmlTextView() override;

    void setBaseFont(const QFont& font);
    void setTextColor(const QColor& color);
    // Applied to every block, as the toolkit ignores CSS alignment.
    void setBlockAlignment(Qt::Alignment alignment);

    QString html() const { return m_html; }
    QString plainText() const;
    QColor textColor() const { return m_color; }
    QString visibleText() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    QString m_html;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QTextDocument* m_document = nullptr;
};

} // namespace velora
