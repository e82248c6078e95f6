/*
 * Loads the student's book catalogue as two lists, categories and the books of the user's major,
 * each held by its own `LoadJob`. A book fetch first marks its run as begun, awaits the categories
 * load, then requests the books. After each wait it checks whether the run was orphaned before
 * touching the job. Repository calls go through the context's `guarded`, and failures become
 * user-facing sentences stored beside the last shown list.
 */
#include "presentation/providers/book_catalogue.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/book_repository.h"

#include <functional>
#include <optional>

namespace velora {

namespace {

const QString kNoMajorText = QStringLiteral("Major ID pengguna tidak ditemukan.");

} // namespace

BookCatalogue::BookCatalogue(BookJobContext& context, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_categories(*this, &context.client)
    , m_books(*this, &context.client) {}

QCoro::Task<void> BookCatalogue::fetchBookCategories() {
    // The repository call is wrapped in the context's `guarded` request.
    const std::function<QCoro::Task<QList<BookCategoryModel>>()> request = [this] {
        return m_context.guarded<QList<BookCategoryModel>>(
            [this] { return m_context.repository.getBookCategories(); });
    };
    // The failure text is logged and turned into the sentence the load job stores as its error.
    const std::function<QString(const std::exception&)> failureText =
        [](const std::exception& error) {
            qCInfo(lcBooks).noquote() << textFormOf(error);
            return ReplyTexts::failureSentence(error);
        };
    // The boolean result of the load is not inspected, so the books request below goes ahead
    // whatever the categories load returned.
    QCoro::Task<bool> loading = m_categories.load(request, failureText);
    co_await std::move(loading);
}

QCoro::Task<QList<BookModel>> BookCatalogue::requestBooksOfUser() {
    const std::optional<UserModel> user = m_context.user();
    // A missing user or a user without a major ID fails like a request does. Inside `fetchBooks`
    // this exception becomes the stored failure text instead of escaping.
    if (!user || !user->majorId) {
        throw AppException(kNoMajorText);
    }
    QCoro::Task<QList<BookModel>> books = m_context.repository.getBooks(*user->majorId);
    co_return co_await std::move(books);
}

QCoro::Task<void> BookCatalogue::fetchBooks() {
    // The book load is under way from here on, also while the categories load before it.
    LoadRun run = m_books.begin();
    QCoro::Task<void> categories = fetchBookCategories();
    co_await std::move(categories);
    // If the run was orphaned while the categories loaded, it ends here without a request, so its
    // outcome cannot overwrite the job's state.
    if (run.isOrphaned()) {
        co_return;
    }
    std::optional<QList<BookModel>> books;
    std::optional<QString> failure;
    try {
        const std::function<QCoro::Task<QList<BookModel>>()> request = [this] {
            return requestBooksOfUser();
        };
        QCoro::Task<QList<BookModel>> task = m_context.guarded<QList<BookModel>>(request);
        books = co_await std::move(task);
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentenceAfter(QStringLiteral("Gagal memuat materi: "), error);
        qCInfo(lcBooks).noquote() << *failure;
    }
    // Checked again after the books request, so a run orphaned during it neither fails nor fills
    // the job.
    if (run.isOrphaned()) {
        co_return;
    }
    if (failure) {
        // Per the header, a failure keeps the previously loaded books and records the message
        // beside them.
        m_books.fail(run, *failure);
        co_return;
    }
    m_books.succeed(run, std::move(*books));
}

void BookCatalogue::reset() {
    m_categories.reset();
    m_books.reset();
}

} // namespace velora
