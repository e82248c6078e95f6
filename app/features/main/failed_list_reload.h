#pragma once

namespace velora {

class AuthProvider;
class BookProvider;
class ExamProvider;

// Which of the failed loads of the book and exam lists a page starts again.
enum class FailedLists {
    // "Coba Lagi": every list whose last load failed.
    Every,
    // A page that opens: only the lists it shows that a failed load left empty.
    OnlyEmpty,
};

// Whether a page shows the exam submissions, so that their list counts among its own.
enum class Submissions { Shown, NotShown };

// Starts again, without waiting, the failed loads of the books, the reading sessions (for the
// signed-in user, when there is one) and the exam lists. The exam lists load together: one of
// them that qualifies loads all three again.
void reloadFailedLists(BookProvider& books, ExamProvider& exams, const AuthProvider* auth,
                       FailedLists which, Submissions submissions);

} // namespace velora
