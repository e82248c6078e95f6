/*
 * Keeps the try shown on the exam page: starting or resuming it, the answers and doubt marks held
 * on this machine, the current question, and the clock checks against the session's end.
 * `startOrResume` resets, reads the user's tries through the catalogue, then either creates a
 * session, treats an ended one as expired, or resumes with the stored answers. Every await is
 * followed by a check of the start's `LoadRun`, so a stale run leaves the state alone.
 * `selectAnswer`, `setDoubt` and `moveTo` change only local state and return whether they changed
 * anything; `fileStoredAnswer` merges the service's copy of a sent answer back in.
 */
#include "presentation/providers/exam_try.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/models/exam_session_request_model.h"
#include "data/models/exam_submission_request_model.h"
#include "data/models/iso_date_time.h"
#include "data/repositories/reply_texts.h"
#include "domain/entities/attempt_status.h"
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/exam_catalogue.h"
#include "presentation/providers/exam_context.h"
#include "presentation/providers/exam_texts.h"

#include <QSet>
#include <climits>
#include <exception>

namespace velora {

namespace {

// Text that is not a decimal integer gives 0; for example, "42" gives 42 and "4a" gives 0.
qint64 decimalOrZero(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

ExamTry::ExamTry(ExamContext& context, ExamCatalogue& catalogue, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_catalogue(catalogue)
    , m_start(*this, &context.client()) {}

bool ExamTry::isDoubtful(const QString& questionId) const {
    return m_doubtfulQuestionIds.contains(questionId);
}

bool ExamTry::isCurrentTry(const QString& submissionId) const {
    return m_submission && m_submission->examSubmissionId == submissionId;
}

// Keeps the sentence for the page and logs it; the phase is left as it is.
void ExamTry::setError(const QString& text) {
    m_errorMessage = text;
    qCInfo(lcExams).noquote() << QStringLiteral("❌ Error: ") + text;
}

// `unreceived` holds question identifiers; `unreceivedQuestionNumbers` turns them into positions.
void ExamTry::setFinished(QSet<QString> unreceived) {
    m_unreceived = std::move(unreceived);
    m_isFinished = true;
    m_phase = TryPhase::Finished;
    m_errorMessage.reset();
}

// The exam and the error text stay, so the page can show the failed start of that exam and offer a
// retry.
void ExamTry::forgetAfterFailedStart() {
    m_submission.reset();
    m_session.reset();
    m_questions = {};
    m_answers = {};
    m_doubtfulQuestionIds = {};
    m_isFinished = false;
    m_phase = TryPhase::StartFailed;
}

QCoro::Task<bool> ExamTry::startOrResume(ExamModel exam) {
    // The previous try is cleared before anything is awaited.
    reset();
    m_exam = exam;
    m_phase = TryPhase::Preparing;
    m_errorMessage.reset();
    LoadRun run = m_start.beginAfterChange();
    bool expired = false;
    try {
        const QString userId = m_context.requireUserId();
        QCoro::Task<void> read = m_catalogue.readTries(userId, run);
        co_await std::move(read);
        if (run.isStale()) {
            co_return false;
        }

        // Graded newest submission: a new submission and session. No submission, or no running
        // session: a new session. A running session past its end: expired. Otherwise: resume. For
        // example, an ungraded submission whose running session ended at 10:00, seen at 10:05, is
        // expired, and no request follows.
        m_submission = m_catalogue.newestSubmission(exam.examId);
        QCoro::Task<void> prepared;
        if (m_submission && m_submission->isGraded()) {
            qCInfo(lcExams).noquote() << QStringLiteral(
                "📝 Submission terakhir ditemukan dan sudah dinilai. Memulai sesi baru.");
            prepared = createNewSession(userId, exam, std::nullopt, run);
        } else {
            if (m_submission) {
                m_session = m_catalogue.runningSession(m_submission->examSubmissionId);
            }
            if (!m_submission || !m_session) {
                qCInfo(lcExams).noquote() << QStringLiteral(
                    " Sesi aktif tidak ditemukan atau tidak lengkap. Membuat sesi baru...");
                // A newest submission that never got a session is a start that broke off
                // half-way: it is taken up rather than left behind beside a new one.
                std::optional<ExamSubmissionModel> reuse;
                // Reuse applies only when the catalogue knows no session at all for that
                // submission; one with only ended sessions gets a fresh submission.
                if (m_submission && !m_catalogue.hasAnySession(m_submission->examSubmissionId)) {
                    reuse = m_submission;
                }
                prepared = createNewSession(userId, exam, reuse, run);
            } else if (m_context.clock().now() > m_session->sessionFinishedAt) {
                qCInfo(lcExams).noquote()
                    << QStringLiteral("⏰ Waktu ujian telah habis. Menampilkan hasil dan "
                                      "menyelesaikan sesi di latar belakang...");
                // Shown as finished only once the service has closed and accepted the try.
                expired = true;
            } else {
                qCInfo(lcExams).noquote()
                    << QStringLiteral("✅ Submission dan Session aktif ditemukan. Melanjutkan "
                                      "ujian...");
                prepared = resume(userId, exam.examId, m_submission->examSubmissionId, run);
            }
        }
        // In the expired case `prepared` was never assigned and is not awaited.
        if (!expired) {
            co_await std::move(prepared);
            if (run.isStale()) {
                co_return false;
            }
        }
        // `reset` cleared `m_isFinished`, so it is true here only if `setFinished` ran during the
        // awaits.
        m_phase = m_isFinished ? TryPhase::Finished : TryPhase::Answering;
        m_start.succeed(run);
    } catch (const std::exception& error) {
        // A reset or a newer start owns the try now; a session that only ended keeps the text.
        if (run.isSuperseded()) {
            co_return false;
        }
        // The text is set first because `m_start.fail` is given it.
        setError(ExamTexts::kStartFailedText + ReplyTexts::failureSentence(error));
        qCInfo(lcExams).noquote() << textFormOf(error);
        forgetAfterFailedStart();
        m_start.fail(run, *m_errorMessage);
    }
    // True only when the running session had already ended; false after a new or resumed try,
    // after a failure, and for a stale run.
    co_return expired;
}

QCoro::Task<void> ExamTry::createNewSession(QString userId, ExamModel exam,
                                            std::optional<ExamSubmissionModel> reuse,
                                            const LoadRun& start) {
    ExamRepository& repository = m_context.repository();
    if (reuse) {
        m_submission = reuse;
    } else {
        // Identifiers known before the create: after a failed create, a newest submission among
        // them already existed, so it is not taken as the one just made.
        QSet<QString> known;
        for (const ExamSubmissionModel& submission : m_catalogue.submissions()) {
            known.insert(submission.examSubmissionId);
        }
        ExamSubmissionRequestModel form;
        form.userId = userId;
        form.examId = exam.examId;
        QList<ExamSubmissionModel> created;
        std::exception_ptr failure;
        try {
            QCoro::Task<QList<ExamSubmissionModel>> reply = repository.createExamSubmission(form);
            created = co_await std::move(reply);
        } catch (const std::exception& error) {
            qCInfo(lcExams).noquote() << "Creating the submission failed:" << textFormOf(error);
            failure = std::current_exception();
        }
        if (start.isStale()) {
            co_return;
        }
        if (failure) {
            // The reply may be lost after the service made the submission: look, never resend.
            QCoro::Task<void> read = m_catalogue.readTries(userId, start);
            co_await std::move(read);
            if (start.isStale()) {
                co_return;
            }
            std::optional<ExamSubmissionModel> newest = m_catalogue.newestSubmission(exam.examId);
            // For example, with known {S1}, a failed create followed by a re-read whose newest is
            // an ungraded S2 takes S2; a newest S1, a graded one or none rethrows the original
            // error.
            if (!newest || known.contains(newest->examSubmissionId) || newest->isGraded()) {
                std::rethrow_exception(failure);
            }
            qCInfo(lcExams) << "Taking the submission the service made.";
            created = {*newest};
        }
        if (created.isEmpty()) {
            throw AppException(ExamTexts::kSubmissionNotCreatedText);
        }
        m_submission = created.first();
    }

    const QDateTime now = m_context.clock().now().toUTC();
    ExamSessionRequestModel sessionForm;
    sessionForm.userId = userId;
    sessionForm.examSubmissionId = m_submission->examSubmissionId;
    sessionForm.isRunning = QStringLiteral("1");
    sessionForm.sessionStartedAt = now;
    // The end is the start plus the exam's duration in minutes, so 90 minutes gives 5400 seconds.
    // The `qint64` cast keeps the multiplication from overflowing `int`.
    sessionForm.sessionFinishedAt = now.addSecs(qint64(exam.examDuration) * 60);
    QList<ExamSessionModel> opened;
    std::exception_ptr failure;
    try {
        QCoro::Task<QList<ExamSessionModel>> reply = repository.createExamSession(sessionForm);
        opened = co_await std::move(reply);
    } catch (const std::exception& error) {
        qCInfo(lcExams).noquote() << "Creating the session failed:" << textFormOf(error);
        failure = std::current_exception();
    }
    if (start.isStale()) {
        co_return;
    }
    // The same recovery for a lost reply: a running session of this submission found after the
    // re-read is taken; without one, the original error is rethrown.
    if (failure) {
        QCoro::Task<void> read = m_catalogue.readTries(userId, start);
        co_await std::move(read);
        if (start.isStale()) {
            co_return;
        }
        const std::optional<ExamSessionModel> running =
            m_catalogue.runningSession(m_submission->examSubmissionId);
        if (!running) {
            std::rethrow_exception(failure);
        }
        qCInfo(lcExams) << "Taking the session the service made.";
        opened = {*running};
    }
    if (opened.isEmpty()) {
        throw AppException(ExamTexts::kSessionNotCreatedText);
    }
    m_session = opened.first();

    // A failure of this request reaches `startOrResume`'s catch and fails the whole start.
    QCoro::Task<QList<ExamQuestionModel>> questions = repository.getExamQuestions(exam.examId);
    QList<ExamQuestionModel> loaded = co_await std::move(questions);
    if (start.isStale()) {
        co_return;
    }
    m_questions = std::move(loaded);
    qCInfo(lcExams).noquote() << QStringLiteral(" Sesi baru berhasil dibuat. Memuat %1 soal. "
                                                "Waktu berakhir pada: %2")
                                     .arg(m_questions.size())
                                     .arg(isoDateTimeText(m_session->sessionFinishedAt));
}

QCoro::Task<void> ExamTry::resume(QString userId, QString examId, QString examSubmissionId,
                                  const LoadRun& start) {
    ExamRepository& repository = m_context.repository();
    QCoro::Task<QList<ExamQuestionModel>> questionsReply = repository.getExamQuestions(examId);
    QList<ExamQuestionModel> questions = co_await std::move(questionsReply);
    if (start.isStale()) {
        co_return;
    }
    // Continuing without the stored answers would show them as missing and let new choices
    // overwrite them unseen: the start fails instead and can be retried.
    QCoro::Task<QList<ExamAttemptModel>> attemptsReply = repository.getExamAttempts(userId);
    const QList<ExamAttemptModel> attempts = co_await std::move(attemptsReply);
    if (start.isStale()) {
        co_return;
    }
    m_questions = std::move(questions);
    m_answers = {};
    m_doubtfulQuestionIds = {};
    const QString doubtful = attemptStatusName(AttemptStatus::DOUBTFUL);
    for (const ExamAttemptModel& attempt : attempts) {
        if (attempt.examSubmissionId != examSubmissionId) {
            continue;
        }
        // Answers are keyed by the decimal text of the numeric question id, the form
        // `decimalOrZero` reads back in `selectAnswer`.
        const QString questionId = QString::number(attempt.examQuestionId);
        m_answers.insert(questionId, attempt);
        // When a question has several attempts of this submission, the last one in the list
        // decides both its answer and its doubt mark.
        if (attempt.attemptStatus == doubtful) {
            m_doubtfulQuestionIds.insert(questionId);
        } else {
            m_doubtfulQuestionIds.remove(questionId);
        }
    }
    qCInfo(lcExams).noquote() << QStringLiteral("✅ Jawaban sebelumnya berhasil dimuat: %1 "
                                                "jawaban.")
                                     .arg(m_answers.size());
}

int ExamTry::secondsUntil(const QDateTime& end, const QDateTime& now) {
    // The division rounds toward zero, so 1999 ms gives 1 and -500 ms gives 0; the result is
    // capped at `INT_MAX`.
    const qint64 seconds = now.msecsTo(end) / 1000;
    return seconds > 0 ? static_cast<int>(qMin<qint64>(seconds, INT_MAX)) : 0;
}

int ExamTry::remainingSeconds() const {
    // A session marked as not running gives 0 even before its end.
    if (!m_session || !m_session->isRunning) {
        return 0;
    }
    return secondsUntil(m_session->sessionFinishedAt, m_context.clock().now());
}

bool ExamTry::isPastSessionEnd() const {
    return m_session && m_context.clock().now() > m_session->sessionFinishedAt;
}

bool ExamTry::acceptsAnswers() const {
    // Inclusive, and extended by `kLateAnswerGraceSeconds` past the end, unlike the strict end in
    // `isPastSessionEnd`.
    return m_session &&
           m_context.clock().now() <= m_session->sessionFinishedAt.addSecs(kLateAnswerGraceSeconds);
}

// For example, questions [q7, q9, q12] with unreceived {q9, q12} give [2, 3]; unreceived ids that
// are not among the questions are skipped.
QList<int> ExamTry::unreceivedQuestionNumbers() const {
    QList<int> numbers;
    for (int index = 0; index < m_questions.size(); ++index) {
        if (m_unreceived.contains(m_questions.at(index).examQuestionId)) {
            numbers.append(index + 1);
        }
    }
    return numbers;
}

bool ExamTry::selectAnswer(const QString& questionId, const QString& optionCode) {
    if (m_phase != TryPhase::Answering || isPastSessionEnd()) {
        return false; // the try is not open for answers
    }
    const QString answered = attemptStatusName(AttemptStatus::ANSWERED);
    auto found = m_answers.find(questionId);
    // An attempt with the same option but doubtful status, as loaded by `resume`, still counts as
    // a change and becomes answered.
    if (found != m_answers.end() && found->selectedOption == optionCode &&
        found->attemptStatus == answered) {
        return false; // the same choice again
    }
    const QDateTime now = m_context.clock().now();
    if (found == m_answers.end()) {
        ExamAttemptModel answer;
        // Attempt id 0 until `fileStoredAnswer` puts in the service's identifiers.
        answer.examAttemptId = 0;
        const AuthProvider* auth = m_context.authProvider();
        // 0 without a signed-in user, or when the user id is not a decimal integer.
        answer.userId = auth && auth->user() ? decimalOrZero(auth->user()->userId) : 0;
        answer.examId = m_exam ? decimalOrZero(m_exam->examId) : 0;
        answer.examQuestionId = decimalOrZero(questionId);
        answer.examSubmissionId = m_submission ? m_submission->examSubmissionId : QString();
        answer.isCorrect = false;
        answer.selectedOption = optionCode;
        answer.attemptStatus = answered;
        answer.createdAt = now;
        answer.updatedAt = now;
        m_answers.insert(questionId, answer);
    } else {
        // Correctness is cleared on every change.
        found->isCorrect = false;
        found->selectedOption = optionCode;
        found->attemptStatus = answered;
        found->updatedAt = now;
    }
    return true;
}

// Only the doubt set changes; the stored answer is untouched. Asking for the state the question is
// already in returns false.
bool ExamTry::setDoubt(const QString& questionId, bool doubtful) {
    if (m_phase != TryPhase::Answering || isPastSessionEnd() ||
        doubtful == isDoubtful(questionId)) {
        return false;
    }
    if (doubtful) {
        m_doubtfulQuestionIds.insert(questionId);
    } else {
        m_doubtfulQuestionIds.remove(questionId);
    }
    return true;
}

bool ExamTry::moveTo(int index) {
    // Moving to the question already shown returns false, just as an index out of range does.
    if (index < 0 || index >= m_questions.size() || index == m_currentIndex) {
        return false;
    }
    m_currentIndex = index;
    return true;
}

// The service's copy replaces the local one when there is no local answer, or when the local
// answer still equals what was sent.
void ExamTry::fileStoredAnswer(const QString& questionId,
                               const std::optional<ExamAttemptModel>& sent,
                               const ExamAttemptModel& stored) {
    const auto current = m_answers.find(questionId);
    if (current == m_answers.end() || (sent && *current == *sent)) {
        m_answers.insert(questionId, stored);
        return;
    }
    // Chosen again while the reply was on its way: the newer choice stays, with the service's
    // identifiers so that the next send updates the same attempt.
    current->examAttemptId = stored.examAttemptId;
    current->examAttemptUuid = stored.examAttemptUuid;
    current->createdAt = stored.createdAt;
}

bool ExamTry::isBlank() const {
    // Checks every field `reset` clears, including whether the start load has finished, so `reset`
    // can tell whether anything was held.
    return m_phase == TryPhase::Idle && !m_exam && !m_submission && !m_session &&
           m_questions.isEmpty() && m_currentIndex == 0 && m_answers.isEmpty() &&
           m_doubtfulQuestionIds.isEmpty() && !m_isFinished && m_unreceived.isEmpty() &&
           !m_start.state().hasSucceeded() && !m_start.state().hasFailed();
}

bool ExamTry::reset() {
    // Read before clearing so that the result reflects the state before the reset.
    const bool held = !isBlank();
    m_start.reset();
    m_isFinished = false;
    m_unreceived = {};
    m_phase = TryPhase::Idle;
    m_currentIndex = 0;
    m_answers = {};
    m_doubtfulQuestionIds = {};
    m_exam.reset();
    m_submission.reset();
    m_session.reset();
    m_questions = {};
    return held;
}

} // namespace velora
