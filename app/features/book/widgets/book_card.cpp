#include "features/book/widgets/book_card.h"

#include "core/async/fire_and_forget.h"
#include "core/errors/app_exception.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "features/book/widgets/card_page_guard.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"

namespace velora {

BookCard::BookCard(BookModel book, QWidget* parent)
    : CoverTile(book.thumbnail, book.bookTitle, parent)
    , m_book(std::move(book)) {}

void BookCard::onTapped() {
    if (!AppScope::of(this)) {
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
    const CardPageGuard guard(self);
    BookProvider& books = AppScope::read<BookProvider>(self);
    // Always a new session at page 1; the card does not look for an existing one.
    const BookReadSessionRequestModel request(book.bookId, user->userId, 1);
    try {
        co_await books.createBookReadSession(request);
    } catch (const std::exception& error) {
        if (QWidget* page = guard.page()) {
            showSnackBar(page, QStringLiteral("Gagal membuat sesi: ") + textFormOf(error));
        }
        co_return;
    }
    if (Navigator* navigator = guard.navigator()) {
        navigator->pushNamed(AppRoutes::bookTable, book);
    }
}

} // namespace velora
