#pragma once

#include "presentation/widgets/html/html_view.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace velora {

// A block of HTML from the service, drawn read-only by the shared renderer at the width it is
// given, so that it draws the words a screen reader reads. It loads no resource (no local file,
// no picture) and runs nothing; a press on a details summary opens or closes it, other presses
// go through to its parent. Assistive technology reads it as static text of its visible text.
class HtmlTextView : public HtmlView {
    Q_OBJECT
public:
    explicit HtmlTextView(const QString& html, QWidget* parent = nullptr);
    ~HtmlTextView() override;

    void setBaseFont(const QFont& font);
    void setTextColor(const QColor& color);
    // Applied to every block, over the author's alignment.
    void setBlockAlignment(Qt::Alignment alignment);

    QColor textColor() const { return m_color; }
    QAccessible::Role accessibleTextRole() const override { return QAccessible::StaticText; }

private:
    void applyStyle();

    QFont m_font;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace velora
