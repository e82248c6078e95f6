#include "features/notification/widgets/notification_body_view.h"

#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/html/html_shown_text.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

namespace velora {

namespace {

// The service's HTML may name pictures and files; none of them is fetched or read. A picture
// gets an empty placeholder: left without one, the text layout would read a bare path itself.
class SealedTextDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl&) override {
        if (type == QTextDocument::ImageResource) {
            QImage placeholder(1, 1, QImage::Format_ARGB32);
            placeholder.fill(Qt::transparent);
            return placeholder;
        }
        return {};
    }
};

} // namespace

NotificationBodyView::NotificationBodyView(const QString& html, QWidget* parent)
    : QWidget(parent)
    , m_html(html) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_document = new SealedTextDocument(this);
    m_document->setDocumentMargin(0);
    m_document->setUndoRedoEnabled(false);
    rebuild();
}

void NotificationBodyView::rebuild() {
    const AppTheme& theme = AppTheme::current();
    QFont base = theme.font(theme.bodyLarge);
    base.setFamily(AppFonts::family());
    base.setPixelSize(kFontSize);
    m_document->setDefaultFont(base);
    m_document->setDefaultStyleSheet(
        QStringLiteral("* { font-family: '%1'; font-size: %2px; color: %3; }")
            .arg(AppFonts::family())
            .arg(kFontSize)
            .arg(theme.bodyLarge.color.name(QColor::HexArgb)));
    m_document->setHtml(m_html);

    // The document ignores text-align: justify and line-height in style sheets: set both on
    // every block.
    QTextCursor cursor(m_document);
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(Qt::AlignJustify);
        format.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
        cursor.setBlockFormat(format);
    }
    m_document->setTextWidth(width() > 0 ? width() : 400);
    updateGeometry();
    update();
}

QString NotificationBodyView::visibleText() const {
    return HtmlShownText::of(m_html);
}

QString NotificationBodyView::plainText() const {
    return m_document->toPlainText();
}

int NotificationBodyView::heightForWidth(int width) const {
    if (m_html.isEmpty()) {
        return 0;
    }
    QTextDocument* document = m_document;
    const qreal previous = document->textWidth();
    document->setTextWidth(width);
    const int height = qCeil(document->size().height());
    document->setTextWidth(previous);
    return height;
}

QSize NotificationBodyView::sizeHint() const {
    return {400, heightForWidth(400)};
}

void NotificationBodyView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_document->setTextWidth(width());
}

void NotificationBodyView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        rebuild();
    }
}

void NotificationBodyView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, AppTheme::current().bodyLarge.color);
    m_document->documentLayout()->draw(&painter, context);
}

} // namespace velora
