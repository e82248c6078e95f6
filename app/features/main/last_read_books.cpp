/*
 * Splits a book list by whether any reading session names the book. `of` keeps the opened books,
 * ordered by the updatedAt of each book's first matching session. `unopened` keeps the rest in
 * list order, and `anyOpened` only tests whether one exists. All three first build the set of
 * session book ids. `of` then searches `sessions` linearly for each book, so every pairing uses
 * the first session with that id.
 */
#include "features/main/last_read_books.h"

#include "core/diagnostics/log_categories.h"

#include <QDebug>
#include <QSet>
#include <algorithm>

namespace velora {

namespace {

QSet<QString> openedBookIds(const QList<BookReadSessionModel>& sessions) {
    QSet<QString> ids;
    for (const BookReadSessionModel& session : sessions) {
        ids.insert(session.bookId);
    }
    return ids;
}

// Returns a pointer into `sessions`, usable only while that list lives. When a book has several
// sessions, the first in list order wins.
const BookReadSessionModel* firstSessionOf(const QList<BookReadSessionModel>& sessions,
                                           const QString& bookId) {
    for (const BookReadSessionModel& session : sessions) {
        if (session.bookId == bookId) {
            return &session;
        }
    }
    return nullptr;
}

} // namespace

QList<LastReadBooks::Card> LastReadBooks::of(const QList<BookModel>& books,
                                             const QList<BookReadSessionModel>& sessions,
                                             std::optional<qsizetype> limit,
                                             const QString& skipLogPrefix) {
    const QSet<QString> opened = openedBookIds(sessions);
    QList<BookModel> openedBooks;
    for (const BookModel& book : books) {
        if (opened.contains(book.bookId)) {
            openedBooks << book;
        }
    }
    // Newest first. For example, with session times A = 10, B = 30 and C = 20, the order is B, C,
    // A. stable_sort keeps catalogue order among equal times, and a failed lookup makes the
    // comparator call the two books equal.
    std::stable_sort(openedBooks.begin(), openedBooks.end(),
                     [&sessions](const BookModel& a, const BookModel& b) {
                         const BookReadSessionModel* first = firstSessionOf(sessions, a.bookId);
                         const BookReadSessionModel* second = firstSessionOf(sessions, b.bookId);
                         if (!first || !second) {
                             return false;
                         }
                         return first->updatedAt > second->updatedAt;
                     });
    // The limit is applied after sorting, so the newest books are kept; an empty optional keeps
    // them all.
    if (limit && openedBooks.size() > *limit) {
        openedBooks.resize(*limit);
    }
    QList<Card> cards;
    for (const BookModel& book : std::as_const(openedBooks)) {
        const BookReadSessionModel* session = firstSessionOf(sessions, book.bookId);
        // openedBooks was filtered on ids taken from this same `sessions`, so each lookup finds a
        // match. This branch only logs prefix + id and drops the book.
        if (!session) {
            qCWarning(lcBooks).noquote()
                << skipLogPrefix + book.bookId + QStringLiteral(". Melewati item ini.");
            continue;
        }
        cards.append({book, *session});
    }
    return cards;
}

QList<BookModel> LastReadBooks::unopened(const QList<BookModel>& books,
                                         const QList<BookReadSessionModel>& sessions,
                                         qsizetype limit) {
    const QSet<QString> opened = openedBookIds(sessions);
    QList<BookModel> result;
    for (const BookModel& book : books) {
        // The limit is checked before each book, so a limit of 0 or less gives an empty list, and
        // a limit of 2 stops after the second unopened book.
        if (result.size() >= limit) {
            break;
        }
        if (!opened.contains(book.bookId)) {
            result << book;
        }
    }
    return result;
}

bool LastReadBooks::anyOpened(const QList<BookModel>& books,
                              const QList<BookReadSessionModel>& sessions) {
    const QSet<QString> opened = openedBookIds(sessions);
    // An empty book list gives false.
    return std::any_of(books.begin(), books.end(),
                       [&opened](const BookModel& book) { return opened.contains(book.bookId); });
}

} // namespace velora
