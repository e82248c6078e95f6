/*
 * PagedRange turns an item count and page size into a page count and a clamped index range.
 * PageBar shows Prev, the page label and Next, and only asks for a page through pageRequested. Its
 * own page changes only when the owner calls setPage.
 */
#include "presentation/widgets/page_bar.h"

#include "presentation/widgets/text_link_button.h"
#include "presentation/widgets/themed_label.h"

#include <QHBoxLayout>
#include <algorithm>

namespace velora {

namespace {
constexpr int kMaxPages = 9999;
} // namespace

int PagedRange::pageCount(qsizetype items, int pageSize) {
    if (pageSize <= 0) {
        return 1;
    }
    // Negative counts are treated as 0 and the result is clamped to 1..9999: 25 items in pages of
    // 10 give (25 + 9) / 10 = 3, and 0 items still give 1 page.
    const qsizetype pages = (std::max<qsizetype>(0, items) + pageSize - 1) / pageSize;
    return static_cast<int>(std::clamp<qsizetype>(pages, 1, kMaxPages));
}

qsizetype PagedRange::begin(int page, int pageSize, qsizetype items) {
    // Negative pages count as page 0 and the start is capped at the item count, so page 5 of size
    // 10 over 25 items gives 25 for both begin and end, an empty range.
    return std::min<qsizetype>(static_cast<qsizetype>(std::max(0, page)) * pageSize,
                               std::max<qsizetype>(0, items));
}

qsizetype PagedRange::end(int page, int pageSize, qsizetype items) {
    return std::min<qsizetype>(begin(page, pageSize, items) + pageSize,
                               std::max<qsizetype>(0, items));
}

PageBar::PageBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pageBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    m_previous = new TextLinkButton(QStringLiteral("Prev"), this);
    m_label = new ThemedLabel(
        QString(), [](const AppTheme& theme) { return theme.bodyMedium; }, this);
    m_label->setAlignment(Qt::AlignCenter);
    m_next = new TextLinkButton(QStringLiteral("Next"), this);
    // A button without a page in its direction is greyed out.
    for (QPushButton* button : {m_previous, m_next}) {
        button->setStyleSheet(QStringLiteral("QPushButton:disabled { color: #9E9E9E; }"));
    }
    row->addWidget(m_previous);
    row->addStretch(1);
    row->addWidget(m_label);
    row->addStretch(1);
    row->addWidget(m_next);
    // The bar does not move itself; the request only takes effect when the owner calls setPage.
    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (m_page >= 1) {
            Q_EMIT pageRequested(m_page - 1);
        }
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_page < m_pageCount - 1) {
            Q_EMIT pageRequested(m_page + 1);
        }
    });
    // Starts as page 1 of 1 with both buttons disabled.
    setPage(0, 1);
}

void PageBar::setPage(int page, int pageCount) {
    m_page = page;
    // The page is stored as given, not clamped; a count below 1 becomes 1, so setPage(0, 0) shows
    // "Halaman 1 / 1".
    m_pageCount = std::max(1, pageCount);
    m_label->setText(labelText());
    m_label->setAccessibleName(labelText());
    m_previous->setEnabled(m_page >= 1);
    m_next->setEnabled(m_page < m_pageCount - 1);
}

QString PageBar::labelText() const {
    return QStringLiteral("Halaman %1 / %2").arg(m_page + 1).arg(m_pageCount);
}

} // namespace velora
