/*
 * Builds a fixed-size button card from one book: the cover with rounded corners on top, the title
 * under it, and a hidden white spinner kept centred over the card. A click shows the spinner and
 * starts opening the book through openBookFromCard without waiting. Clicks are ignored while that
 * runs or while no app scope is found. The spinner is hidden when the open finishes, if the card
 * still exists.
 */
#include "features/book/widgets/recommended_book_card.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "features/book/widgets/book_card_box.h"
#include "features/book/widgets/book_cover_image.h"
#include "features/book/widgets/open_book_from_card.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/progress_spinner.h"

#include <QVBoxLayout>

namespace velora {

namespace {
constexpr qreal kRadius = 12;
constexpr int kTitleGap = 20;
constexpr int kSidePadding = 12;
constexpr int kBottomPadding = 12;
} // namespace

RecommendedBookCard::RecommendedBookCard(BookModel book, QWidget* parent)
    : QAbstractButton(parent)
    , m_book(std::move(book)) {
    setText(m_book.bookTitle);
    setAccessibleName(m_book.bookTitle);
    setCursor(Qt::PointingHandCursor);
    // Fixed to cardSize, 250 wide and 152 high, so the row never stretches or squeezes the card.
    setFixedSize(cardSize());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, kBottomPadding);
    column->setSpacing(kTitleGap);
    auto* picture = new BookCoverImage(m_book.thumbnail, this);
    picture->setFixedHeight(kPictureHeight);
    picture->setRoundedCorners(kRadius);
    column->addWidget(picture);
    auto* title = new ElidedLabel(
        m_book.bookTitle, 1, [](const AppTheme& theme) { return theme.titleMedium.withSize(14); },
        this);
    title->setAlignment(Qt::AlignHCenter);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    titleRow->addWidget(title);
    column->addLayout(titleRow);
    m_spinner = new ProgressSpinner(this);
    m_spinner->setColor(Qt::white);
    m_spinner->hide();
    connect(this, &QAbstractButton::clicked, this, &RecommendedBookCard::_handleTap);
}

QSize RecommendedBookCard::cardSize() {
    constexpr int kTitleLine = 20;
    // With the constants, the height is 100 + 20 + 20 + 12 = 152, where kTitleLine is the height
    // allowed for the title.
    return {kWidth, kPictureHeight + kTitleGap + kTitleLine + kBottomPadding};
}

void RecommendedBookCard::_handleTap() {
    if (_isLoading || !AppScope::of(this)) {
        return;
    }
    setLoading(true);
    // The open gets its own copy of the book and a guarded pointer, because the card may be
    // deleted while the open awaits.
    fireAndForget(_openBook(QPointer<RecommendedBookCard>(this), m_book));
}

QCoro::Task<void> RecommendedBookCard::_openBook(QPointer<RecommendedBookCard> self,
                                                 BookModel book) {
    // The guard handed on is built from the same object, so it is null if the card is already
    // gone.
    const QPointer<QWidget> card(self.data());
    BookOpening how;
    how.readyLog(QStringLiteral("Proses 'Start or Resume' selesai, navigasi ke /table."))
        .failureLog(QStringLiteral("Error saat 'Start or Resume': "));
    co_await openBookFromCard(card, std::move(book), std::move(how));
    if (self) {
        self->setLoading(false);
    }
}

void RecommendedBookCard::setLoading(bool loading) {
    _isLoading = loading;
    m_spinner->setVisible(loading);
    m_spinner->raise();
    update();
}

void RecommendedBookCard::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // The spinner is not in the layout, so it is re-centred on every resize; nothing else
    // positions it.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void RecommendedBookCard::paintEvent(QPaintEvent*) {
    paintBookCardBox(*this, kRadius);
}

} // namespace velora
