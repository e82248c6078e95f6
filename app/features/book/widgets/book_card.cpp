#include "features/book/widgets/book_card.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "features/book/widgets/open_book_from_card.h"
#include "presentation/providers/auth_provider.h"

namespace velora {

BookCard::BookCard(BookModel book, QWidget* parent)
    : CoverTile(book.thumbnail, book.bookTitle, parent)
    , m_book(std::move(book)) {}

void BookCard::onTapped() {
    if (m_busy || !AppScope::of(this)) {
        return;
    }
    fireAndForget(_openBook(QPointer<BookCard>(this), m_book));
}

QCoro::Task<void> BookCard::_openBook(QPointer<BookCard> self, BookModel book) {
    const std::optional<UserModel>& user = AppScope::read<AuthProvider>(self).user();
    if (!user) {
        showSnackBar(self, QStringLiteral("Anda harus login terlebih dahulu."));
        co_return;
    }
    // The session the student already has is resumed (its page kept); one is made only when
    // there is none. A double tap does this once.
    self->m_busy = true;
    const QPointer<QWidget> card(self.data());
    BookOpening how;
    how.failureLead(QStringLiteral("Gagal membuat sesi: "));
    co_await openBookFromCard(card, std::move(book), std::move(how));
    if (self) {
        self->m_busy = false;
    }
}

} // namespace velora
