#include "presentation/providers/book_catalogue.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/book_repository.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/session_ticket.h"

#include <functional>

namespace velora {

namespace {

const QString kNoMajorText = QStringLiteral("Major ID pengguna tidak ditemukan.");

} // namespace

BookCatalogue::BookCatalogue(BookJobContext& context, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context) {}

QCoro::Task<void> BookCatalogue::fetchBookCategories() {
    const SessionTicket ticket(m_context.client);
    m_categoriesLoad.begin();
    notifyListeners();
    try {
        const std::function<QCoro::Task<QList<BookCategoryModel>>()> request = [this] {
            return m_context.repository.getBookCategories();
        };
        m_bookCategories =
            co_await m_context.auth->handleApiRequest<QList<BookCategoryModel>>(request);
        m_context.lastFetchError.reset();
        m_categoriesLoad.succeed();
    } catch (const std::exception& error) {
        qCInfo(lcBooks).noquote() << textFormOf(error);
        // What was shown stays: a failed reload is said beside it, never shown as "none".
        if (!ticket.isSuperseded()) {
            m_context.lastFetchError = ReplyTexts::failureSentence(error);
            m_categoriesLoad.fail(*m_context.lastFetchError);
        } else {
            m_categoriesLoad.abandon();
        }
    }
    notifyListeners();
}

QCoro::Task<QList<BookModel>> BookCatalogue::requestBooksOfUser() {
    const std::optional<UserModel>& user = m_context.auth->user();
    if (!user || !user->majorId) {
        throw AppException(kNoMajorText);
    }
    const QString majorId = *user->majorId;
    co_return co_await m_context.repository.getBooks(majorId);
}

QCoro::Task<void> BookCatalogue::fetchBooks() {
    // The book load is under way from here on, also while the categories load before it.
    m_booksLoad.begin();
    notifyListeners();
    co_await fetchBookCategories();
    const SessionTicket ticket(m_context.client);
    try {
        const std::function<QCoro::Task<QList<BookModel>>()> request = [this] {
            return requestBooksOfUser();
        };
        QList<BookModel> books =
            co_await m_context.auth->handleApiRequest<QList<BookModel>>(request);
        if (!ticket.isStale()) {
            m_books = std::move(books);
            m_context.lastFetchError.reset();
            m_booksLoad.succeed();
        } else {
            m_booksLoad.abandon();
        }
    } catch (const std::exception& error) {
        const QString text =
            ReplyTexts::failureSentenceAfter(QStringLiteral("Gagal memuat materi: "), error);
        qCInfo(lcBooks).noquote() << text;
        if (!ticket.isSuperseded()) {
            m_context.lastFetchError = text;
            m_booksLoad.fail(text);
        } else {
            m_booksLoad.abandon();
        }
    }
    notifyListeners();
}

void BookCatalogue::reset() {
    m_categoriesLoad.reset();
    m_booksLoad.reset();
    m_books.clear();
    m_bookCategories.clear();
}

} // namespace velora
