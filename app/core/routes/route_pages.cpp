#include "core/routes/route_pages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velora {

// Builds the page as one centred, word-wrapped label in plain text, so markup in the text shows as
// typed. The same text is the page's accessible name.
RouteErrorPage::RouteErrorPage(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text) {
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("routeErrorText"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label, 0, Qt::AlignCenter);
    setAccessibleName(text);
}

} // namespace velora
