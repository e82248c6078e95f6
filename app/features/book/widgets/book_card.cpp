#include "features/book/widgets/book_card.h"

#include "core/async/fire_and_forget.h"
#include "core/errors/app_exception.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/repositories/reply_texts.h"
#include "features/book/widgets/card_page_guard.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"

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
    const CardPageGuard guard(self);
    BookProvider& books = AppScope::read<BookProvider>(self);
    // The session the student already has is resumed (its page kept); one is made only when
    // there is none. A double tap does this once.
    self->m_busy = true;
    std::optional<QString> failure;
    try {
        co_await books.startOrResumeBookSession(book.bookId);
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentence(error);
    }
    if (self) {
        self->m_busy = false;
    }
    if (failure) {
        if (QWidget* page = guard.page()) {
            showSnackBar(page, QStringLiteral("Gagal membuat sesi: ") + *failure);
        }
        co_return;
    }
    if (Navigator* navigator = guard.navigator()) {
        navigator->pushNamed(AppRoutes::bookTable, book);
    }
}

} // namespace velora
