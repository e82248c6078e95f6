/*
 * Runs a card's tap as one coroutine. It makes sure a reading session exists, reloads the book
 * when the reader is to open, and then pushes the pages from the card's page. The guard is built
 * before the first await, so later steps use only the page found at the start and stay silent once
 * that page has closed. Any std::exception is caught here, logged if asked, and shown on that
 * page's snack bar.
 */
#include "features/book/widgets/open_book_from_card.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "core/ui/snack_bar_host.h"
#include "data/repositories/reply_texts.h"
#include "features/book/widgets/card_page_guard.h"
#include "presentation/providers/book_provider.h"

#include <QDebug>

namespace velora {

QCoro::Task<void> openBookFromCard(QPointer<QWidget> card, BookModel book, BookOpening how) {
    const CardPageGuard guard(card);
    // The provider is taken before the await, while the card is known to be alive.
    BookProvider& books = AppScope::read<BookProvider>(card);
    try {
        if (how.opensReader()) {
            // Old content is cleared only when the reader is going to open.
            books.clearBookContent();
        }
        co_await books.startOrResumeBookSession(book.bookId);
        if (how.readyLogLine()) {
            qCInfo(lcBooks).noquote() << *how.readyLogLine();
        }
        if (how.opensReader()) {
            // Loading is started detached; the pages are pushed without waiting for it.
            fireAndForget(books.loadBookData(book.bookId));
        }
        // A null navigator means the card's page has closed, so nothing is pushed.
        if (Navigator* navigator = guard.navigator()) {
            navigator->pushNamed(AppRoutes::bookTable, book);
            if (how.opensReader()) {
                // The table page beneath loads the book and makes it the one whose page changes
                // are saved.
                navigator->pushNamed(AppRoutes::bookContent, book);
            }
        }
    } catch (const std::exception& error) {
        if (how.failureLogLead()) {
            // The log line is the lead followed directly by the error's text.
            qCWarning(lcBooks).noquote() << *how.failureLogLead() + textFormOf(error);
        }
        if (QWidget* page = guard.page()) {
            showSnackBar(page, how.failureLeadText()
                                   ? ReplyTexts::failureSentenceAfter(*how.failureLeadText(), error)
                                   : ReplyTexts::failureSentence(error));
        }
    }
}

} // namespace velora
