#pragma once

#include "presentation/widgets/html/html_accessible_text.h"

#include <QString>
#include <QWidget>
#include <memory>

class QTextDocument;

namespace velora {

// A contributor's summary, written by the service as HTML: drawn justified in "PlusJakartaSans"
// with a line height of 1.5. It loads nothing: pictures and other resources the HTML names are
// left out, and links do nothing. Assistive technology reads it as static text of its visible
// text.
class SummaryHtmlView : public QWidget, public HtmlTextSource {
    Q_OBJECT
    Q_INTERFACES(velora::HtmlTextSource)
public:
    explicit SummaryHtmlView(const QString& html, QWidget* parent = nullptr);
    ~SummaryHtmlView() override;

    QString plainText() const;
    const QTextDocument& document() const { return *m_document; }
    QString visibleText() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_html;
    std::unique_ptr<QTextDocument> m_document;
};

} // namespace velora
