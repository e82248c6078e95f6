#pragma once

#include "presentation/widgets/html/html_accessible_text.h"

#include <QString>
#include <QWidget>

class QTextDocument;

namespace velora {

// A notification body rendered as HTML: PlusJakartaSans 18 in the body-large colour, line
// height 1.5, every paragraph justified. It reads nothing: no picture, local file or address
// named in the body is loaded, and links do nothing. Assistive technology reads it as a document
// of its visible text.
class NotificationBodyView : public QWidget, public HtmlTextSource {
    Q_OBJECT
    Q_INTERFACES(velora::HtmlTextSource)
public:
    static constexpr int kFontSize = 18;
    static constexpr int kLineHeightPercent = 150;

    explicit NotificationBodyView(const QString& html, QWidget* parent = nullptr);

    QString html() const { return m_html; }
    QString plainText() const;
    const QTextDocument* document() const { return m_document; }
    QString visibleText() const override;
    QAccessible::Role accessibleTextRole() const override { return QAccessible::Document; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    QString m_html;
    QTextDocument* m_document = nullptr;
};

} // namespace velora
