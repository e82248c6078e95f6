#include "presentation/widgets/card_row_section.h"

#include "presentation/widgets/shimmer_box.h"
#include "presentation/widgets/themed_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace velora {

namespace {

// Scrolls only sideways: a vertical wheel turn is left to the page around it.
class SidewaysScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (event->angleDelta().x() != 0) {
            QScrollArea::wheelEvent(event);
            return;
        }
        event->ignore();
    }
};

} // namespace

CardRowSection::CardRowSection(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_title(title) {
    auto* header = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(20, 0, 20, 0);
    headerLayout->setSpacing(2);
    auto* titleLabel = new ThemedLabel(
        title, [](const AppTheme& theme) { return theme.displayLarge; }, header);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    titleLabel->setWordWrap(true);
    auto* subtitleLabel = new ThemedLabel(
        subtitle, [](const AppTheme& theme) { return theme.bodySmall; }, header);
    subtitleLabel->setObjectName(QStringLiteral("sectionSubtitle"));
    subtitleLabel->setWordWrap(true);
    headerLayout->addWidget(titleLabel);
    headerLayout->addWidget(subtitleLabel);
    buildRow(header, QMargins(20, 8, 5, 8));
}

CardRowSection::CardRowSection(QWidget* header, QWidget* parent)
    : QWidget(parent)
    , m_title(header->accessibleName()) {
    buildRow(header, QMargins(0, 8, 0, 8));
}

void CardRowSection::buildRow(QWidget* header, const QMargins& rowMargins) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    header->setParent(this);
    layout->addWidget(header);

    m_scroll = new SidewaysScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(rowMargins);
    m_rowLayout->setSpacing(0);
    m_rowLayout->addStretch();
    m_scroll->setWidget(m_row);
    // The row grows when its cards are laid out with their final fonts: follow it.
    m_row->installEventFilter(this);
    layout->addWidget(m_scroll);
    setAccessibleName(m_title);
}

QString CardRowSection::title() const {
    return m_title;
}

void CardRowSection::addCard(QWidget* card) {
    // Each card is followed by its gap: insert before the closing stretch.
    const int at = m_rowLayout->count() - 1;
    m_rowLayout->insertWidget(at, card, 0, Qt::AlignTop);
    m_rowLayout->insertSpacing(at + 1, kCardGap);
    m_cards.append(card);
    card->installEventFilter(this);
    auto* shimmer = new ShimmerBox(m_row);
    shimmer->setCornerRadius(10);
    shimmer->setVisible(m_skeleton);
    m_shimmers.append(shimmer);
    fitHeightToRow();
}

void CardRowSection::fitHeightToRow() {
    // As high as the tallest card, plus room for the sideways scroll bar. A card that has just
    // grown (the last-read card follows the window) is taller than the row's layout knows until
    // its next pass, so the cards' own minimum heights count too.
    const QMargins margins = m_rowLayout->contentsMargins();
    int rowHeight = m_row->sizeHint().height();
    for (const QWidget* card : m_cards) {
        rowHeight = std::max(rowHeight, card->minimumHeight() + margins.top() + margins.bottom());
    }
    m_scroll->setFixedHeight(rowHeight + m_scroll->horizontalScrollBar()->sizeHint().height());
}

void CardRowSection::setSkeleton(bool skeleton) {
    m_skeleton = skeleton;
    for (QWidget* card : m_cards) {
        // A placeholder is not pressed or read.
        card->setEnabled(!skeleton);
    }
    placeShimmers();
}

bool CardRowSection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_row) {
        if (event->type() == QEvent::LayoutRequest) {
            fitHeightToRow();
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        placeShimmers();
    }
    if (event->type() == QEvent::Resize) {
        fitHeightToRow();
    }
    return QWidget::eventFilter(watched, event);
}

void CardRowSection::placeShimmers() {
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        ShimmerBox* shimmer = m_shimmers[i];
        shimmer->setGeometry(m_cards[i]->geometry());
        shimmer->setVisible(m_skeleton);
        shimmer->raise();
    }
}

} // namespace velora
