/*
 * Shows a book the student was reading as a rounded card with cover, title, page line, progress
 * bar and a continue button. The sizes of the card and its cover follow the window's width,
 * recomputed on construction, on show and whenever the resize watch reports. A tap sets a loading
 * state and starts `openBookFromCard` in the background. The coroutine holds only guarded
 * pointers, so it clears the loading state only if the card still exists.
 */
#include "features/book/widgets/last_read_card.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "features/book/widgets/book_cover_image.h"
#include "features/book/widgets/open_book_from_card.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_bar.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/window_resize_watch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <limits>

namespace velora {

namespace {
constexpr int kPadding = 12;
constexpr qreal kRadius = 12;
const QString kContinueText = QStringLiteral("Lanjut Membaca");
const QString kBusyText = QStringLiteral("Memuat...");
} // namespace

qint64 LastReadCard::totalPagesOf(const BookModel& book) {
    bool ok = false;
    const qint64 total = book.totalPages.toLongLong(&ok);
    // A total that does not parse as a whole number counts as 1, so the page line and the
    // percentage always have a divisor.
    return ok ? total : 1;
}

double LastReadCard::progressPercent(qint64 currentPage, qint64 totalPages) {
    if (totalPages < 1) {
        return 0;
    }
    // Page 50 of 200 gives 25.
    const double share = static_cast<double>(currentPage) / static_cast<double>(totalPages) * 100.0;
    // The saved page is the left page of its spread: on the last spread the right page is the
    // book's last page, so the book is read to the end.
    if (currentPage >= 1 && currentPage >= totalPages - 1) {
        // `max` only raises the value, so a page beyond the total keeps its larger share; page 210
        // of 200 gives 105.
        return std::max(share, 100.0);
    }
    return share;
}

QSize LastReadCard::thumbnailSizeFor(int screenWidth) {
    // A 1000-wide window gets the 110 by 150 cover; a 1001-wide window gets 140 by 200.
    return screenWidth >= kWideScreenFrom ? QSize(140, 200) : QSize(110, 150);
}

int LastReadCard::cardWidthFor(int screenWidth) {
    // On a 1200-wide window the card is 360 wide; below 1001 it stays 345.
    return screenWidth >= kWideScreenFrom ? static_cast<int>(screenWidth * 0.3) : 345;
}

LastReadCard::LastReadCard(BookModel book, BookReadSessionModel session, QWidget* parent)
    : QFrame(parent)
    , m_book(std::move(book))
    , m_session(std::move(session)) {
    // Recomputes the card's size each time the watch reports that the window was resized.
    m_windowWatch = new WindowResizeWatch(this, [this] { followScreenWidth(); });
    setAccessibleName(m_book.bookTitle);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(kPadding);
    m_thumbnail = new BookCoverImage(m_book.thumbnail, this);
    m_thumbnail->setRoundedCorners(8);
    row->addWidget(m_thumbnail, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = new ElidedLabel(
        m_book.bookTitle, 2,
        [](const AppTheme& theme) { return theme.titleMedium.withWeight(QFont::Bold); }, this);
    column->addWidget(title);
    auto* pages = new ThemedLabel(
        pageLine(), [](const AppTheme& theme) { return theme.bodySmall; }, this);
    pages->setObjectName(QStringLiteral("lastReadPages"));
    column->addWidget(pages);
    m_progress =
        new ProgressBar(progressPercent(m_session.currentPageNumber, totalPagesOf(m_book)), this);
    column->addWidget(m_progress);
    column->addStretch(1);
    m_button = new PrimaryButton(
        kContinueText, [this] { _handleTap(); }, std::numeric_limits<qreal>::infinity(), 8, this);
    column->addWidget(m_button);
    row->addLayout(column, 1);
    // Needs the thumbnail created above. The window the card belongs to may change before it is
    // shown, so `showEvent` repeats this.
    followScreenWidth();
}

QString LastReadCard::pageLine() const {
    return QStringLiteral("Halaman %1 dari %2")
        .arg(m_session.currentPageNumber)
        .arg(totalPagesOf(m_book));
}

void LastReadCard::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // On every show the watch is told to follow again, and the size is taken from the card's
    // current window.
    m_windowWatch->follow();
    followScreenWidth();
}

void LastReadCard::followScreenWidth() {
    const int screenWidth = window()->width();
    const QSize thumbnail = thumbnailSizeFor(screenWidth);
    m_thumbnail->setFixedSize(thumbnail);
    // Card height is the cover plus padding above and below, so a narrow screen gives 150 + 24 =
    // 174.
    setFixedSize(cardWidthFor(screenWidth), thumbnail.height() + 2 * kPadding);
}

void LastReadCard::_handleTap() {
    // A second tap while loading is ignored, and without an app scope there is no provider to open
    // the book with.
    if (_isLoading || !AppScope::of(this)) {
        return;
    }
    setLoading(true);
    // The coroutine is static and gets a guarded pointer, so it never reaches into a deleted card.
    fireAndForget(_continueReading(QPointer<LastReadCard>(this), m_book));
}

QCoro::Task<void> LastReadCard::_continueReading(QPointer<LastReadCard> self, BookModel book) {
    const QPointer<QWidget> card(self.data());
    BookOpening how;
    how.intoReader()
        .failureLead(QStringLiteral("Gagal melanjutkan sesi: "))
        .failureLog(QStringLiteral("Gagal menyinkronkan sesi: "));
    co_await openBookFromCard(card, std::move(book), std::move(how));
    if (self) {
        // The loading state is cleared only if the card survived the awaited call.
        self->setLoading(false);
    }
}

void LastReadCard::setLoading(bool loading) {
    _isLoading = loading;
    m_button->setText(loading ? kBusyText : kContinueText);
    m_button->setAccessibleName(m_button->text());
}

void LastReadCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    // Only the rounded background is painted here; the child widgets draw themselves.
    painter.fillPath(box, AppTheme::current().cardColor);
}

} // namespace velora
