#pragma once

#include "presentation/widgets/html/html_view.h"

#include <QString>

namespace velora {

// A notification body rendered as HTML by the shared renderer: PlusJakartaSans 18 in the
// body-large colour, line height 1.5, every paragraph justified. It reads nothing: no picture,
// local file or address named in the body is loaded, and links do nothing. Assistive technology
// reads it as a document of its visible text, the words it draws.
class NotificationBodyView : public HtmlView {
    Q_OBJECT
public:
    static constexpr int kFontSize = 18;
    static constexpr qreal kLineHeight = 1.5;

    explicit NotificationBodyView(const QString& html, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
};

} // namespace velora
