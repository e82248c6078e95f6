/*
 * Builds one table-of-contents entry as a header row and, when it has children, a box of indented
 * child rows under an opacity effect. Taps on the header, on the entry's bare area or on a child
 * call back through the stored functions. Expanding changes only the header's trailing arrow, its
 * highlight and the cross-fade. Highlights compare the provider's current content page with ranges
 * from `TocPageRange`, using this entry's `index` in the provider's table of contents, and are
 * recomputed whenever the provider reports a change.
 */
#include "features/book/widgets/custom_accordion.h"

#include "core/ui/app_scope.h"
#include "features/book/book_table/models/toc_filter.h"
#include "features/book/book_table/models/toc_page_range.h"
#include "features/book/widgets/toc_row_button.h"
#include "presentation/providers/book_provider.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace velora {

namespace {
QString pageLabelOf(const TableOfContent& entry) {
    // Leaf entries and child rows show their start page; page 12 reads "hal 12".
    return QStringLiteral("hal %1").arg(entry.pageNumber);
}
} // namespace

CustomAccordion::CustomAccordion(std::function<void()> onTap, std::function<void(int)> onChildTap,
                                 TableOfContentModel item, bool isExpanded,
                                 std::vector<TableOfContentModel> children, BookModel book,
                                 int index, QWidget* parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_onChildTap(std::move(onChildTap))
    , m_item(std::move(item))
    , m_isExpanded(isExpanded)
    , m_children(std::move(children))
    , m_book(std::move(book))
    , m_index(index) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new TocRowButton(TocFilter::titleOf(m_item), kHeaderFontSize, this);
    m_header->setObjectName(QStringLiteral("accordionHeader"));
    connect(m_header, &QAbstractButton::clicked, this, [this]() {
        if (m_onTap) {
            // The callback runs from a local copy, so it keeps running even if the stored function
            // is replaced during the call.
            const std::function<void()> action = m_onTap;
            action();
        }
    });
    column->addWidget(m_header);

    if (!m_children.empty()) {
        m_childBox = new QWidget(this);
        m_childBox->setObjectName(QStringLiteral("accordionChildren"));
        auto* rows = new QVBoxLayout(m_childBox);
        // Child rows sit 16 pixels in from the header.
        rows->setContentsMargins(16, 0, 0, 0);
        rows->setSpacing(0);
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            auto* row =
                new TocRowButton(TocFilter::titleOf(m_children[i]), kChildFontSize, m_childBox);
            row->setObjectName(QStringLiteral("accordionChild"));
            row->setBoldWhenHighlighted(true);
            row->setTrailing(TocRowButton::Trailing::PageLabel, pageLabelOf(m_children[i]));
            // The position is captured by value, so each row reports its own index among the
            // children to `onChildTap`.
            const int position = static_cast<int>(i);
            connect(row, &QAbstractButton::clicked, this, [this, position]() {
                if (m_onChildTap) {
                    const std::function<void(int)> action = m_onChildTap;
                    action(position);
                }
            });
            rows->addWidget(row);
            m_childRows.append(row);
        }
        m_fade = new QGraphicsOpacityEffect(m_childBox);
        // The effect starts at the opacity of the initial state, so an entry built expanded shows
        // its children with no fade.
        m_fade->setOpacity(m_isExpanded ? 1.0 : 0.0);
        m_childBox->setGraphicsEffect(m_fade);
        m_fadeAnimation = new QPropertyAnimation(m_fade, "opacity", this);
        m_fadeAnimation->setDuration(kFadeMs);
        // Hiding waits for the fade to finish and reads the current state then, so a fade reversed
        // midway leaves the box as the latest call wants.
        connect(m_fadeAnimation, &QPropertyAnimation::finished, this,
                [this]() { m_childBox->setVisible(m_isExpanded); });
        m_childBox->setVisible(m_isExpanded);
        column->addWidget(m_childBox);
    }
    // An entry without children shows its page label; one with children shows an up or down arrow.
    refreshHeaderTrailing();

    // Without an app scope above `parent`, no provider is followed and the highlights never change
    // after construction.
    if (AppScope::of(parent)) {
        m_books = &AppScope::read<BookProvider>(parent);
        connect(m_books, &BookProvider::changed, this, &CustomAccordion::refreshHighlights);
    }
    refreshHighlights();
}

void CustomAccordion::setExpanded(bool expanded) {
    if (m_isExpanded == expanded) {
        return;
    }
    m_isExpanded = expanded;
    refreshHeaderTrailing();
    refreshHighlights();
    if (!m_childBox) {
        return;
    }
    // Stopping and restarting from the current opacity lets a toggle in mid-fade turn back
    // smoothly instead of jumping.
    m_fadeAnimation->stop();
    m_fadeAnimation->setStartValue(m_fade->opacity());
    m_fadeAnimation->setEndValue(expanded ? 1.0 : 0.0);
    // The box must be visible before it fades in. When fading out, it stays visible until the
    // finished handler hides it.
    if (expanded) {
        m_childBox->setVisible(true);
    }
    m_fadeAnimation->start();
}

void CustomAccordion::refreshHeaderTrailing() {
    if (m_children.empty()) {
        m_header->setTrailing(TocRowButton::Trailing::PageLabel, pageLabelOf(m_item));
    } else {
        m_header->setTrailing(m_isExpanded ? TocRowButton::Trailing::ArrowUp
                                           : TocRowButton::Trailing::ArrowDown);
    }
}

void CustomAccordion::refreshHighlights() {
    // -1 is used when there is no provider or no current content.
    qint64 page = -1;
    // Without a provider, the entry's range is bounded by the whole book.
    qint64 upper = TocPageRange::lastPageBound(m_book.totalPages) + 1;
    if (m_books) {
        if (m_books->currentContent()) {
            page = m_books->currentContent()->pageNumber;
        }
        upper = TocPageRange::upperBoundOf(m_books->tableOfContents(), m_index, m_book.totalPages);
    }
    const bool current = TocPageRange::covers(m_item.pageNumber, upper, page);
    // Expanded entries stay highlighted even when the current page lies elsewhere.
    m_header->setHighlighted(current || m_isExpanded);

    // The children are converted to the type `TocPageRange` takes. Each child's bound comes from
    // its position among them and the entry's own bound `upper`.
    std::vector<TableOfContent> children(m_children.begin(), m_children.end());
    for (qsizetype i = 0; i < m_childRows.size(); ++i) {
        const int position = static_cast<int>(i);
        const qint64 childUpper = TocPageRange::childUpperBoundOf(children, position, upper);
        m_childRows.at(i)->setHighlighted(TocPageRange::covers(
            children[static_cast<std::size_t>(i)].pageNumber, childUpper, page));
    }
}

void CustomAccordion::mousePressEvent(QMouseEvent* event) {
    // Accepting a left press makes Qt deliver the matching release here; presses of other buttons
    // are passed on.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CustomAccordion::mouseReleaseEvent(QMouseEvent* event) {
    // A tap on the entry outside its rows counts as a tap on the header.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap) {
        const std::function<void()> action = m_onTap;
        action();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace velora
