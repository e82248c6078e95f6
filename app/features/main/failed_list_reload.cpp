/*
 * Starts again, without awaiting them, the failed book, reading-session and exam loads that the
 * caller's flags select.
 */
#include "features/main/failed_list_reload.h"

#include "core/async/fire_and_forget.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"

#include <optional>

namespace velora {

void reloadFailedLists(BookProvider& books, ExamProvider& exams, const AuthProvider* auth,
                       FailedLists which, Submissions submissions) {
    // A load qualifies when it failed, and either every failed list is wanted or its own list is
    // empty. With OnlyEmpty, a failed but non-empty book list starts nothing.
    const auto qualifies = [which](const LoadState& load, bool isEmpty) {
        return load.hasFailed() && (which == FailedLists::Every || isEmpty);
    };
    if (qualifies(books.booksLoad(), books.books().isEmpty())) {
        fireAndForget(books.fetchBooks());
    }
    // Reading sessions need a user id, so they are not reloaded without auth or a signed-in user.
    const std::optional<UserModel> user = auth ? auth->user() : std::nullopt;
    if (user && qualifies(books.readSessionsLoad(), books.bookReadSessions().isEmpty())) {
        fireAndForget(books.fetchBookReadSessions(user->userId));
    }
    // With Every the submissions always count; with OnlyEmpty they count only when the page shows
    // them.
    const bool submissionsCount = which == FailedLists::Every || submissions == Submissions::Shown;
    if (qualifies(exams.examsLoad(), exams.exams().isEmpty()) ||
        qualifies(exams.sessionsLoad(), exams.sessions().isEmpty()) ||
        (submissionsCount && qualifies(exams.submissionsLoad(), exams.submissions().isEmpty()))) {
        // One fetch reloads all three exam lists, so it runs at most once per call.
        fireAndForget(exams.fetchAllExams());
    }
}

} // namespace velora
