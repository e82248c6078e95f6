#pragma once

#include "presentation/widgets/html/html_view.h"

#include <QString>

namespace velora {

// A contributor's summary, written by the service as HTML and drawn by the shared renderer:
// justified in "PlusJakartaSans" 14 with a line height of 1.5. It loads nothing: pictures and
// other resources the HTML names are left out, and links do nothing. Assistive technology reads
// it as static text of its visible text, the words it draws.
class SummaryHtmlView : public HtmlView {
    Q_OBJECT
public:
    static constexpr int kFontSize = 14;
    static constexpr qreal kLineHeight = 1.5;

    explicit SummaryHtmlView(const QString& html, QWidget* parent = nullptr);

    QAccessible::Role accessibleTextRole() const override { return QAccessible::StaticText; }

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace velora
