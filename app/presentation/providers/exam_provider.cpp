/*
 * Puts the exam jobs together behind one notifier. It builds the context, catalogue, try, outbox,
 * finisher and review, each from the ones before it, and forwards their signals. It turns auth
 * changes and page actions into calls on those jobs. update loads or resets on each auth change.
 * Answer edits go to the try and then mark the outbox. Moves send the current answer first, and
 * finishing and quitting go through the finisher and the outbox.
 */
#include "presentation/providers/exam_provider.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "presentation/providers/auth_provider.h"

#include <QPointer>
#include <initializer_list>

namespace velora {

ExamProvider::ExamProvider(ExamRepository& repository, AuthProvider& authProvider, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(repository, authProvider)
    , m_catalogue(m_context)
    , m_try(m_context, m_catalogue)
    , m_outbox(m_context, m_try)
    , m_finisher(m_context, m_catalogue, m_try, m_outbox)
    , m_review(m_context) {
    // The sends' own changes are not the pages' business: a move or a choice tells of its own.
    for (ChangeNotifier* job :
         std::initializer_list<ChangeNotifier*>{&m_catalogue, &m_try, &m_finisher, &m_review}) {
        connect(job, &ChangeNotifier::changed, this, &ExamProvider::changed);
    }
    connect(&m_finisher, &ExamFinisher::finishFailed, this, &ExamProvider::finishFailed);
    connect(&m_outbox, &ExamAnswerOutbox::sendsSettled, this, &ExamProvider::sendsSettled);
}

bool ExamProvider::isLoading() const {
    return m_catalogue.isLoading() || m_try.startLoad().isLoading() || m_finisher.isFinalizing() ||
           m_review.reviewLoad().isLoading();
}

void ExamProvider::update(AuthProvider& authProvider) {
    m_context.setAuthProvider(authProvider);
    const std::optional<UserModel>& user = authProvider.user();
    // Only a verified, signed-in user gets loads; any other state clears every job.
    if (authProvider.isAuthenticated() && user && user->verifiedStatus) {
        qCInfo(lcExams).noquote() << QStringLiteral("[ExamProvider], Fetching exams...");
        // The owed finish and the list load both start without waiting on each other.
        fireAndForget(m_finisher.finishOwed());
        fireAndForget(fetchAllExams());
    } else {
        qCInfo(lcExams).noquote() << QStringLiteral(
            "[ExamProvider] User logged out. Resetting exam data...");
        resetDataExam();
    }
}

QCoro::Task<void> ExamProvider::startOrResumeExam(ExamModel exam) {
    // Checked after each await, since the provider may be gone by then.
    const QPointer<ExamProvider> self(this);
    m_outbox.clear();
    QCoro::Task<bool> start = m_try.startOrResume(exam);
    // A true result means the resumed try has run out of time, so it is finished at once.
    const bool expired = co_await std::move(start);
    if (!self || !expired) {
        co_return;
    }
    QCoro::Task<void> finish = m_finisher.finish();
    co_await std::move(finish);
    // The lists are reloaded only when the finish actually ended the try.
    if (self && m_try.isFinished()) {
        fireAndForget(fetchAllExams());
        qCInfo(lcExams).noquote() << QStringLiteral("✅ Sesi kedaluwarsa telah diselesaikan dan "
                                                    "daftar ujian diperbarui di latar belakang.");
    }
}

QCoro::Task<void> ExamProvider::settleBeforeQuit() {
    if (isFinalizing()) {
        // The finish delivers the answers itself, within the same limit.
        co_await m_finisher.settleBeforeQuit(m_outbox.deliveryTimeLimitMs());
    } else if (hasAnswersToDeliver()) {
        // Whether or not all arrived within the bounded wait, the window goes after it.
        (void)co_await deliverAnswers();
    }
}

void ExamProvider::resetDataExam() {
    // Read before clear, which empties what is read here.
    const bool owedAnswers = !m_outbox.undeliveredQuestionIds().isEmpty();
    m_outbox.clear();
    // Every job is reset, whatever an earlier one held.
    const bool heldReview = m_review.reset();
    const bool heldLists = m_catalogue.reset();
    const bool heldTry = m_try.reset();
    if (owedAnswers || heldReview || heldLists || heldTry) {
        notifyListeners();
    }
}

void ExamProvider::selectAnswer(const QString& questionId, const QString& optionCode) {
    // The outbox is marked, and listeners told, only when the try reports a change.
    if (m_try.selectAnswer(questionId, optionCode)) {
        m_outbox.markChanged(questionId);
        notifyListeners();
    }
}

void ExamProvider::setDoubt(const QString& questionId, bool doubtful) {
    if (m_try.setDoubt(questionId, doubtful)) {
        m_outbox.markChanged(questionId);
        notifyListeners();
    }
}

void ExamProvider::moveTo(int index) {
    // An index out of range does nothing, not even a send.
    if (index < 0 || index >= m_try.questions().size()) {
        return;
    }
    // The send is started before moveTo changes the current question.
    fireAndForget(m_outbox.sendCurrent());
    if (m_try.moveTo(index)) {
        notifyListeners();
    }
}

void ExamProvider::finishExam() {
    if (isFinalizing() || isFinished()) {
        qCInfo(lcExams) << "A finish is already under way.";
        return;
    }
    // The finish and the list reload both start in the background; finishExam returns at once.
    fireAndForget(finalizeAndSubmitExam());
    fireAndForget(fetchAllExams());
}

} // namespace velora
