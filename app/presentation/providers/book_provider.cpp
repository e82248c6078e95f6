/*
 * Wires the book parts into one state object: it builds them around a shared job context, forwards
 * their change notifications and connects spread moves and loads to the progress part. It also
 * follows the sign-in state. update stores the new session object, then either starts fetching
 * books and sessions or resets every part. Each part keeps its own loads, and m_fetchError follows
 * their five load states to give the last fetch error.
 */
#include "presentation/providers/book_provider.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/reading/book_page_text.h"

#include <QPointer>

namespace velora {

BookProvider::BookProvider(BookRepository& repository, AuthProvider& authProvider, QObject* parent)
    : ChangeNotifier(parent)
    , m_context{repository, authProvider.apiClient(), &authProvider}
    , m_catalogue(m_context)
    , m_sessions(m_context)
    , m_progress(m_context, m_sessions)
    , m_pages(m_context, m_sessions)
    , m_search(m_pages)
    , m_fetchError{&m_catalogue.categoriesLoad(), &m_catalogue.booksLoad(),
                   &m_sessions.readSessionsLoad(), &m_sessions.creationLoad(),
                   &m_pages.readerLoad()} {
    // Every part's change goes through partChanged, which refreshes the last fetch error before
    // listeners read it.
    for (ChangeNotifier* part : std::initializer_list<ChangeNotifier*>{
             &m_catalogue, &m_sessions, &m_progress, &m_pages, &m_search}) {
        connect(part, &ChangeNotifier::changed, this, &BookProvider::partChanged);
    }
    connect(&m_pages, &BookPages::spreadMoved, &m_progress, &ReadingProgress::pageMoved);
    connect(&m_progress, &ReadingProgress::progressSaveEnded, this,
            &BookProvider::progressSaveEnded);
    connect(&m_sessions, &ReadSessions::sessionStartEnded, this, &BookProvider::sessionStartEnded);
    connect(&m_progress, &ReadingProgress::placeNotSaved, this, &BookProvider::placeNotSaved);
    // Opening a book is a chance to send what is still owed; the reader opens at the place the
    // student moved to, also when the service does not hold it yet.
    connect(&m_pages, &BookPages::pagesLoaded, &m_progress, &ReadingProgress::sendOwedPlaces);
    m_pages.setUnsavedPageLookup(
        [this](const QString& bookId) { return m_progress.unsavedPageOf(bookId); });
}

void BookProvider::partChanged() {
    m_fetchError.follow();
    notifyListeners();
}

void BookProvider::update(AuthProvider& authProvider) {
    // The pointer is swapped first so the jobs started below send through this session's guard.
    m_context.auth = &authProvider;
    const std::optional<UserModel>& user = authProvider.user();
    if (authProvider.isAuthenticated() && user && user->verifiedStatus) {
        qCInfo(lcBooks).noquote() << QStringLiteral(
            "[BookProvider] User is logging in. Fetching books and sessions...");
        m_progress.takeUpPlacesOf(user->userId);
        fireAndForget(fetchBooks());
        fireAndForget(loadSessionsAndSendOwedPlaces(user->userId));
    } else {
        qCInfo(lcBooks).noquote() << QStringLiteral(
            "[BookProvider] User logged out or not ready. Resetting book data...");
        fireAndForget(resetBookData());
    }
}

QCoro::Task<void> BookProvider::loadSessionsAndSendOwedPlaces(QString userId) {
    // Guards the await: the provider may be destroyed while the sessions load, and then nothing is
    // sent.
    QPointer<BookProvider> self(this);
    QCoro::Task<void> loading = m_sessions.fetchBookReadSessions(std::move(userId));
    co_await std::move(loading);
    if (self) {
        m_progress.sendOwedPlaces();
    }
}

QCoro::Task<void> BookProvider::resetBookData() {
    m_catalogue.reset();
    m_sessions.reset();
    m_progress.reset();
    m_pages.reset();
    m_search.forgetPageTexts();
    m_fetchError.forget();
    m_search.clearSearch();
    qCInfo(lcBooks).noquote() << QStringLiteral("Book data reset.");
    notifyListeners();
    // co_return makes this a coroutine, so update can hand it to fireAndForget like the fetches;
    // it completes without waiting.
    co_return;
}

void BookProvider::clearBookContent() {
    m_pages.emptyOpenBook();
    m_search.forgetPageTexts();
    m_search.clearSearch();
    qCInfo(lcReader).noquote() << QStringLiteral("Book content cleared.");
    // emptyOpenBook does not notify, so the notification here is what refreshes the screens.
    notifyListeners();
}

QString BookProvider::stripHtml(const QString& html) {
    return BookPageText::visibleText(html);
}

} // namespace velora
