#include "presentation/providers/exam_provider.h"

#include "core/async/fire_and_forget.h"
#include "core/async/signal_wait.h"
#include "core/errors/app_exception.h"
#include "data/models/exam_attempt_request_model.h"
#include "data/models/exam_session_request_model.h"
#include "data/models/exam_submission_request_model.h"
#include "data/models/iso_date_time.h"
#include "data/repositories/reply_texts.h"
#include "domain/entities/attempt_status.h"
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/session_ticket.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <climits>
#include <exception>

namespace velora {

ExamProvider::ExamProvider(ExamRepository& repository, AuthProvider& authProvider, QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(repository)
    , m_authProvider(&authProvider) {
    setClock(nullptr);
}

void ExamProvider::update(AuthProvider& authProvider) {
    m_authProvider = &authProvider;
    const std::optional<UserModel>& user = authProvider.user();
    if (authProvider.isAuthenticated() && user && user->verifiedStatus) {
        qInfo().noquote() << QStringLiteral("[ExamProvider], Fetching exams...");
        fireAndForget(fetchAllExams());
    } else {
        qInfo().noquote() << QStringLiteral(
            "[ExamProvider] User logged out. Resetting exam data...");
        resetDataExam();
    }
}

QCoro::Task<void> ExamProvider::fetchAllExams() {
    if (!m_authProvider || !m_authProvider->user() || !m_authProvider->user()->hasMajor()) {
        co_return;
    }
    const UserModel user = *m_authProvider->user();
    const SessionTicket ticket;
    m_isLoading = true;
    notifyListeners();
    try {
        // Started together; each load records its own failure.
        QCoro::Task<void> exams = fetchExams(*user.majorId);
        QCoro::Task<void> submissions = fetchSubmissions(user.userId);
        QCoro::Task<void> sessions = fetchSessions();
        co_await std::move(exams);
        co_await std::move(submissions);
        co_await std::move(sessions);
    } catch (const std::exception& error) {
        qInfo().noquote() << kExamsFailedText + ReplyTexts::failureSentence(error);
        if (!ticket.isSuperseded()) {
            m_errorMessage = kExamsFailedText + ReplyTexts::failureSentence(error);
        }
    }
    // The failure text of a single load stays, so the list page can show it.
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<void> ExamProvider::fetchExams(QString majorId) {
    const SessionTicket ticket;
    m_isLoading = true;
    m_examsLoad.begin();
    notifyListeners();
    try {
        QList<ExamModel> exams = co_await m_repository.getExams(majorId);
        if (!ticket.isStale()) {
            m_exams = std::move(exams);
            m_errorMessage.reset();
            m_examsLoad.succeed();
        } else {
            m_examsLoad.abandon();
        }
    } catch (const std::exception& error) {
        qInfo().noquote() << QStringLiteral("❌ ") + textFormOf(error);
        if (!ticket.isSuperseded()) {
            m_exams.clear();
            m_errorMessage = kExamsFailedText + ReplyTexts::failureSentence(error);
            m_examsLoad.fail(*m_errorMessage);
        } else {
            m_examsLoad.abandon();
        }
    }
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<std::optional<QString>> ExamProvider::_loadSubmissions(QString userId) {
    const SessionTicket ticket;
    try {
        QList<ExamSubmissionModel> submissions = co_await m_repository.getExamSubmissions(userId);
        if (!ticket.isStale()) {
            m_submissions = std::move(submissions);
        }
        co_return std::nullopt;
    } catch (const std::exception& error) {
        qInfo().noquote() << QStringLiteral("❌ ") + textFormOf(error);
        co_return kSubmissionsFailedText + ReplyTexts::failureSentence(error);
    }
}

QCoro::Task<std::optional<QString>> ExamProvider::_loadSessions() {
    const SessionTicket ticket;
    try {
        QList<ExamSessionModel> sessions = co_await m_repository.getExamSessions();
        if (!ticket.isStale()) {
            m_sessions = std::move(sessions);
        }
        co_return std::nullopt;
    } catch (const std::exception& error) {
        qInfo().noquote() << QStringLiteral("❌ ") + textFormOf(error);
        co_return kSessionsFailedText + ReplyTexts::failureSentence(error);
    }
}

QCoro::Task<void> ExamProvider::fetchSubmissions(QString userId) {
    const SessionTicket ticket;
    m_submissionsLoad.begin();
    const std::optional<QString> failure = co_await _loadSubmissions(userId);
    if (failure && !ticket.isSuperseded()) {
        m_submissions.clear();
        m_errorMessage = failure;
        m_submissionsLoad.fail(*failure);
    } else if (!failure && !ticket.isStale()) {
        m_submissionsLoad.succeed();
    } else {
        m_submissionsLoad.abandon();
    }
}

QCoro::Task<void> ExamProvider::fetchSessions() {
    const SessionTicket ticket;
    m_sessionsLoad.begin();
    const std::optional<QString> failure = co_await _loadSessions();
    if (failure && !ticket.isSuperseded()) {
        m_errorMessage = failure;
        m_sessionsLoad.fail(*failure);
    } else if (!failure && !ticket.isStale()) {
        m_sessionsLoad.succeed();
    } else {
        m_sessionsLoad.abandon();
    }
}

QCoro::Task<void> ExamProvider::_readTries(QString userId) {
    QCoro::Task<std::optional<QString>> submissions = _loadSubmissions(userId);
    QCoro::Task<std::optional<QString>> sessions = _loadSessions();
    const std::optional<QString> submissionsFailure = co_await std::move(submissions);
    const std::optional<QString> sessionsFailure = co_await std::move(sessions);
    // Without both lists the running try cannot be told apart from none: never guess.
    if (submissionsFailure) {
        m_submissions.clear();
        throw AppException(*submissionsFailure);
    }
    if (sessionsFailure) {
        throw AppException(*sessionsFailure);
    }
}

QList<ExamModel> ExamProvider::inProgressExams() const {
    QSet<QString> runningSubmissionIds;
    for (const ExamSessionModel& session : m_sessions) {
        if (session.isRunning) {
            runningSubmissionIds.insert(QString::number(session.examSubmissionId));
        }
    }
    if (runningSubmissionIds.isEmpty()) {
        return {};
    }
    QSet<QString> examIds;
    for (const ExamSubmissionModel& submission : m_submissions) {
        if (runningSubmissionIds.contains(submission.examSubmissionId)) {
            examIds.insert(submission.examId);
        }
    }
    QList<ExamModel> inProgress;
    for (const ExamModel& exam : m_exams) {
        if (examIds.contains(exam.examId)) {
            inProgress.append(exam);
        }
    }
    return inProgress;
}

std::optional<ExamSubmissionModel>
ExamProvider::_findActiveSubmission(const QString& examId) const {
    std::optional<ExamSubmissionModel> newest;
    for (const ExamSubmissionModel& submission : m_submissions) {
        if (submission.examId == examId && (!newest || submission.createdAt > newest->createdAt)) {
            newest = submission;
        }
    }
    return newest;
}

std::optional<ExamSessionModel>
ExamProvider::_findActiveSession(const QString& examSubmissionId) const {
    for (const ExamSessionModel& session : m_sessions) {
        if (session.isRunning && QString::number(session.examSubmissionId) == examSubmissionId) {
            return session;
        }
    }
    return std::nullopt;
}

bool ExamProvider::hasAnySession(const QString& examSubmissionId) const {
    for (const ExamSessionModel& session : m_sessions) {
        if (QString::number(session.examSubmissionId) == examSubmissionId) {
            return true;
        }
    }
    return false;
}

QString ExamProvider::requireUserId() const {
    if (!m_authProvider || !m_authProvider->user()) {
        throw AppException(kNoSignedInUserText);
    }
    return m_authProvider->user()->userId;
}

void ExamProvider::setClock(ExamClock* clock) {
    if (clock) {
        m_clock = clock;
        return;
    }
    if (!m_systemClock) {
        m_systemClock = std::make_unique<SystemExamClock>();
    }
    m_clock = m_systemClock.get();
}

void ExamProvider::setTryError(const QString& text) {
    m_tryErrorMessage = text;
    qInfo().noquote() << QStringLiteral("❌ Error: ") + text;
}

QCoro::Task<void> ExamProvider::startOrResumeExam(ExamModel exam) {
    m_isLoading = true;
    _resetCbtState();
    m_activeExam = exam;
    m_tryPhase = TryPhase::Preparing;
    m_tryErrorMessage.reset();
    notifyListeners();
    bool expired = false;
    try {
        const QString userId = requireUserId();
        co_await _readTries(userId);

        m_activeSubmission = _findActiveSubmission(exam.examId);
        if (m_activeSubmission && m_activeSubmission->isGraded()) {
            qInfo().noquote() << QStringLiteral(
                "📝 Submission terakhir ditemukan dan sudah dinilai. Memulai sesi baru.");
            co_await _createNewExamSession(userId, exam, std::nullopt);
        } else {
            if (m_activeSubmission) {
                m_activeSession = _findActiveSession(m_activeSubmission->examSubmissionId);
            }
            if (!m_activeSubmission || !m_activeSession) {
                qInfo().noquote() << QStringLiteral(
                    " Sesi aktif tidak ditemukan atau tidak lengkap. Membuat sesi baru...");
                // A newest submission that never got a session is a start that broke off
                // half-way: it is taken up rather than left behind beside a new one.
                std::optional<ExamSubmissionModel> reuse;
                if (m_activeSubmission && !hasAnySession(m_activeSubmission->examSubmissionId)) {
                    reuse = m_activeSubmission;
                }
                co_await _createNewExamSession(userId, exam, reuse);
            } else if (clock().now() > m_activeSession->sessionFinishedAt) {
                qInfo().noquote() << QStringLiteral("⏰ Waktu ujian telah habis. Menampilkan hasil "
                                                    "dan menyelesaikan sesi di latar belakang...");
                // Shown as finished only once the service has closed and accepted the try.
                expired = true;
            } else {
                qInfo().noquote() << QStringLiteral(
                    "✅ Submission dan Session aktif ditemukan. Melanjutkan ujian...");
                co_await _resumeExam(userId, exam.examId, m_activeSubmission->examSubmissionId);
            }
        }
        m_tryPhase = m_isFinished ? TryPhase::Finished : TryPhase::Answering;
    } catch (const std::exception& error) {
        setTryError(kStartFailedText + ReplyTexts::failureSentence(error));
        qInfo().noquote() << textFormOf(error);
        m_activeSubmission.reset();
        m_activeSession.reset();
        m_questions = {};
        m_answers = {};
        m_doubtfulQuestionIds = {};
        m_isFinished = false;
        m_tryPhase = TryPhase::StartFailed;
    }
    m_isLoading = false;
    notifyListeners();
    if (expired) {
        co_await finalizeAndSubmitExam();
        if (m_isFinished) {
            fireAndForget(fetchAllExams());
            qInfo().noquote() << QStringLiteral("✅ Sesi kedaluwarsa telah diselesaikan dan daftar "
                                                "ujian diperbarui.");
        }
    }
}

QCoro::Task<void> ExamProvider::_createNewExamSession(QString userId, ExamModel exam,
                                                      std::optional<ExamSubmissionModel> reuse) {
    if (reuse) {
        m_activeSubmission = reuse;
    } else {
        QSet<QString> known;
        for (const ExamSubmissionModel& submission : m_submissions) {
            known.insert(submission.examSubmissionId);
        }
        ExamSubmissionRequestModel form;
        form.userId = userId;
        form.examId = exam.examId;
        QList<ExamSubmissionModel> created;
        std::exception_ptr failure;
        try {
            created = co_await m_repository.createExamSubmission(form);
        } catch (const std::exception& error) {
            qInfo().noquote() << QStringLiteral("❌ Membuat submission gagal: ") + textFormOf(error);
            failure = std::current_exception();
        }
        if (failure) {
            // The reply may be lost after the service made the submission: look, never resend.
            co_await _readTries(userId);
            std::optional<ExamSubmissionModel> newest = _findActiveSubmission(exam.examId);
            if (!newest || known.contains(newest->examSubmissionId) || newest->isGraded()) {
                std::rethrow_exception(failure);
            }
            qInfo().noquote() << QStringLiteral("Submission yang sudah dibuat layanan dipakai.");
            created = {*newest};
        }
        if (created.isEmpty()) {
            throw AppException(kSubmissionNotCreatedText);
        }
        m_activeSubmission = created.first();
    }

    const QDateTime now = clock().now().toUTC();
    ExamSessionRequestModel sessionForm;
    sessionForm.userId = userId;
    sessionForm.examSubmissionId = m_activeSubmission->examSubmissionId;
    sessionForm.isRunning = QStringLiteral("1");
    sessionForm.sessionStartedAt = now;
    sessionForm.sessionFinishedAt = now.addSecs(qint64(exam.examDuration) * 60);
    QList<ExamSessionModel> opened;
    std::exception_ptr failure;
    try {
        opened = co_await m_repository.createExamSession(sessionForm);
    } catch (const std::exception& error) {
        qInfo().noquote() << QStringLiteral("❌ Membuat sesi gagal: ") + textFormOf(error);
        failure = std::current_exception();
    }
    if (failure) {
        co_await _readTries(userId);
        const std::optional<ExamSessionModel> running =
            _findActiveSession(m_activeSubmission->examSubmissionId);
        if (!running) {
            std::rethrow_exception(failure);
        }
        qInfo().noquote() << QStringLiteral("Sesi yang sudah dibuat layanan dipakai.");
        opened = {*running};
    }
    if (opened.isEmpty()) {
        throw AppException(kSessionNotCreatedText);
    }
    m_activeSession = opened.first();

    m_questions = co_await m_repository.getExamQuestions(exam.examId);
    qInfo().noquote() << QStringLiteral(" Sesi baru berhasil dibuat. Memuat %1 soal. Waktu "
                                        "berakhir pada: %2")
                             .arg(m_questions.size())
                             .arg(isoDateTimeText(m_activeSession->sessionFinishedAt));
}

QCoro::Task<void> ExamProvider::_resumeExam(QString userId, QString examId,
                                            QString examSubmissionId) {
    m_questions = co_await m_repository.getExamQuestions(examId);
    // Continuing without the stored answers would show them as missing and let new choices
    // overwrite them unseen: the start fails instead and can be retried.
    const QList<ExamAttemptModel> attempts = co_await m_repository.getExamAttempts(userId);
    m_answers = {};
    m_doubtfulQuestionIds = {};
    m_undelivered = {};
    const QString doubtful = attemptStatusName(AttemptStatus::DOUBTFUL);
    for (const ExamAttemptModel& attempt : attempts) {
        if (QString::number(attempt.examSubmissionId) != examSubmissionId) {
            continue;
        }
        const QString questionId = QString::number(attempt.examQuestionId);
        m_answers.insert(questionId, attempt);
        if (attempt.attemptStatus == doubtful) {
            m_doubtfulQuestionIds.insert(questionId);
        } else {
            m_doubtfulQuestionIds.remove(questionId);
        }
    }
    qInfo().noquote() << QStringLiteral("✅ Jawaban sebelumnya berhasil dimuat: %1 jawaban.")
                             .arg(m_answers.size());
}

QCoro::Task<void> ExamProvider::_handleExpiredSession(ExamSubmissionModel submission,
                                                      ExamSessionModel session) {
    m_isLoading = true;
    const QString userId = requireUserId();
    ExamSessionRequestModel closing;
    closing.userId = userId;
    closing.examSubmissionId = submission.examSubmissionId;
    closing.isRunning = QStringLiteral("0");
    closing.sessionStartedAt = session.sessionStartedAt;
    closing.sessionFinishedAt = clock().now().toUTC();
    co_await m_repository.updateExamSession(closing, session.examSessionUuid);
    qInfo().noquote() << QStringLiteral("Sesi diperbarui menjadi tidak berjalan.");

    co_await m_repository.submitSubmission(submission.examSubmissionUuid);
    qInfo().noquote() << QStringLiteral("Submission telah dikirim.");

    co_await fetchSubmissions(userId);
    m_isLoading = false;
    notifyListeners();
}

int ExamProvider::remainingSeconds() const {
    if (!m_activeSession || !m_activeSession->isRunning) {
        return 0;
    }
    return secondsUntil(m_activeSession->sessionFinishedAt, clock().now());
}

bool ExamProvider::isPastSessionEnd() const {
    return m_activeSession && clock().now() > m_activeSession->sessionFinishedAt;
}

int ExamProvider::secondsUntil(const QDateTime& end, const QDateTime& now) {
    const qint64 seconds = now.msecsTo(end) / 1000;
    return seconds > 0 ? static_cast<int>(qMin<qint64>(seconds, INT_MAX)) : 0;
}

QCoro::Task<std::optional<QString>> ExamProvider::deleteSubmission(QString examSubmissionUuid) {
    const QPointer<ExamProvider> self(this);
    m_isLoading = true;
    notifyListeners();
    std::optional<QString> failure;
    try {
        co_await m_repository.deleteSubmission(examSubmissionUuid);
    } catch (const std::exception& error) {
        // The reload below would replace it in `errorMessage`: the caller says it.
        failure = ReplyTexts::failureSentenceAfter(kDeleteFailedText, error);
        qInfo().noquote() << QStringLiteral("❌ ") + textFormOf(error);
    }
    if (!self) {
        co_return failure;
    }
    m_isLoading = false;
    notifyListeners();
    // Also after a failure: the try may have gone on the service all the same.
    fireAndForget(fetchAllExams());
    co_return failure;
}

void ExamProvider::resetDataExam() {
    m_historySubmission.reset();
    m_historyErrorMessage.reset();
    m_historyQuestions = {};
    m_historyAttempts = {};
    m_examsLoad.reset();
    m_submissionsLoad.reset();
    m_sessionsLoad.reset();
    m_exams = {};
    m_submissions = {};
    m_sessions = {};
    _resetCbtState();
    notifyListeners();
}

void ExamProvider::_resetCbtState() {
    m_isFinished = false;
    m_tryPhase = TryPhase::Idle;
    m_undelivered = {};
    m_currentQuestionIndex = 0;
    m_answers = {};
    m_doubtfulQuestionIds = {};
    m_activeExam.reset();
    m_activeSubmission.reset();
    m_activeSession.reset();
    m_questions = {};
}

// Answering

namespace {

qint64 decimalOrZero(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

QString sendKey(const QString& submissionId, const QString& questionId) {
    return submissionId + QLatin1Char('/') + questionId;
}

} // namespace

QString ExamProvider::_stripHtml(const QString& html) {
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|&[^;]+;"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QString text = html;
    text.replace(markup, QStringLiteral(" "));
    text.replace(spaces, QStringLiteral(" "));
    return text.trimmed();
}

QString ExamProvider::optionCodeFor(const ExamQuestion& question, const QString& selectedOption) {
    // Answers name their option by code; a text is never matched against the options, since
    // options may read alike once their markup is gone.
    for (const ExamQuestionOption& option : question.listedOptions()) {
        if (option.code == selectedOption) {
            return option.code;
        }
    }
    return {};
}

void ExamProvider::selectAnswer(const QString& questionId, const QString& optionCode) {
    if (m_tryPhase != TryPhase::Answering || isPastSessionEnd()) {
        return; // the try is not open for answers
    }
    const QDateTime now = QDateTime::currentDateTime();
    auto found = m_answers.find(questionId);
    if (found == m_answers.end()) {
        ExamAttemptModel answer;
        answer.examAttemptId = 0;
        answer.userId = m_authProvider && m_authProvider->user()
                            ? decimalOrZero(m_authProvider->user()->userId)
                            : 0;
        answer.examId = m_activeExam ? decimalOrZero(m_activeExam->examId) : 0;
        answer.examQuestionId = decimalOrZero(questionId);
        answer.examSubmissionId =
            m_activeSubmission ? decimalOrZero(m_activeSubmission->examSubmissionId) : 0;
        answer.isCorrect = false;
        answer.selectedOption = optionCode;
        answer.attemptStatus = attemptStatusName(AttemptStatus::ANSWERED);
        answer.createdAt = now;
        answer.updatedAt = now;
        m_answers.insert(questionId, answer);
    } else {
        found->isCorrect = false;
        found->selectedOption = optionCode;
        found->attemptStatus = attemptStatusName(AttemptStatus::ANSWERED);
        found->updatedAt = now;
    }
    m_undelivered.insert(questionId);
    notifyListeners();
}

void ExamProvider::setDoubt(const QString& questionId, bool doubtful) {
    if (m_tryPhase != TryPhase::Answering || isPastSessionEnd()) {
        return;
    }
    if (doubtful == isDoubtful(questionId)) {
        notifyListeners();
        return;
    }
    if (doubtful) {
        m_doubtfulQuestionIds.insert(questionId);
    } else {
        m_doubtfulQuestionIds.remove(questionId);
    }
    m_undelivered.insert(questionId);
    notifyListeners();
}

bool ExamProvider::isDoubtful(const QString& questionId) const {
    return m_doubtfulQuestionIds.contains(questionId);
}

void ExamProvider::nextQuestion() {
    if (m_currentQuestionIndex >= m_questions.size() - 1) {
        return;
    }
    fireAndForget(submitAttempt());
    ++m_currentQuestionIndex;
    notifyListeners();
}

void ExamProvider::previousQuestion() {
    if (m_currentQuestionIndex <= 0) {
        return;
    }
    fireAndForget(submitAttempt());
    --m_currentQuestionIndex;
    notifyListeners();
}

void ExamProvider::goToQuestion(int index) {
    if (index < 0 || index >= m_questions.size()) {
        return;
    }
    fireAndForget(submitAttempt());
    m_currentQuestionIndex = index;
    notifyListeners();
}

bool ExamProvider::isCurrentTry(const QString& submissionId) const {
    return m_activeSubmission && m_activeSubmission->examSubmissionId == submissionId;
}

bool ExamProvider::hasSomethingToSend(const QString& questionId) const {
    // A doubt mark alone is sent too, so that a continued try shows it again.
    return m_answers.contains(questionId) || isDoubtful(questionId) ||
           m_undelivered.contains(questionId);
}

QCoro::Task<void> ExamProvider::submitAttempt() {
    if (m_currentQuestionIndex >= m_questions.size() || !m_activeSubmission) {
        qInfo().noquote() << QStringLiteral(
            "❌ Peringatan: Tidak bisa submit, _activeSubmission atau index tidak valid.");
        co_return;
    }
    const ExamQuestionModel& question = m_questions.at(m_currentQuestionIndex);
    if (!hasSomethingToSend(question.examQuestionId)) {
        qInfo().noquote() << QStringLiteral("⏩ Melewati pengiriman untuk soal %1 karena belum "
                                            "dijawab.")
                                 .arg(m_currentQuestionIndex + 1);
        co_return;
    }
    co_await _sendQuestion(m_currentQuestionIndex);
}

QCoro::Task<void> ExamProvider::_sendQuestion(int index) {
    if (index < 0 || index >= m_questions.size() || !m_activeSubmission) {
        co_return;
    }
    const ExamQuestionModel question = m_questions.at(index);
    const QString submissionId = m_activeSubmission->examSubmissionId;
    const QString examId = m_activeExam ? m_activeExam->examId : m_activeSubmission->examId;
    const QString key = sendKey(submissionId, question.examQuestionId);
    if (m_sendsUnderWay.contains(key)) {
        // Without its reply the answer has no attempt uuid yet; a second create would store a
        // second attempt for the question.
        m_sendAgain.insert(key);
        co_return;
    }
    m_sendsUnderWay.insert(key);
    bool again = true;
    while (again) {
        co_await _sendAnswer(question, examId, submissionId);
        again = m_sendAgain.remove(key) && isCurrentTry(submissionId);
    }
    m_sendsUnderWay.remove(key);
    if (m_sendsUnderWay.isEmpty()) {
        Q_EMIT sendsSettled();
    }
}

QCoro::Task<void> ExamProvider::_sendAnswer(ExamQuestionModel question, QString examId,
                                            QString submissionId) {
    const QString questionId = question.examQuestionId;
    if (!isCurrentTry(submissionId) || !hasSomethingToSend(questionId)) {
        co_return;
    }
    if (isPastSessionEnd()) {
        qInfo().noquote() << QStringLiteral("⛔ Waktu ujian telah habis; jawaban soal %1 tidak "
                                            "dikirim.")
                                 .arg(questionId);
        co_return;
    }
    const std::optional<ExamAttemptModel> sent =
        m_answers.contains(questionId) ? std::optional(m_answers.value(questionId)) : std::nullopt;
    const bool sentDoubt = isDoubtful(questionId);
    const QString selected = sent ? sent->selectedOption : QString();
    const QString code = optionCodeFor(question, selected);
    // Nothing chosen is never correct, also when the question names no correct option.
    const bool isCorrect = !code.isEmpty() && code == _stripHtml(question.correctOption);
    qInfo().noquote() << (isCorrect ? QStringLiteral("true") : QStringLiteral("false"));
    AttemptStatus status = AttemptStatus::UNANSWERED;
    if (sentDoubt) {
        status = AttemptStatus::DOUBTFUL;
    } else if (!code.isEmpty()) {
        status = AttemptStatus::ANSWERED;
    }
    const QString attemptUuid = sent ? sent->examAttemptUuid : QString();
    const bool update = !attemptUuid.isEmpty();
    // The client ends its requests when it goes, which may be after this provider has gone.
    const QPointer<ExamProvider> self(this);
    try {
        ExamAttemptRequestModel form;
        form.userId = requireUserId();
        form.examId = examId;
        form.examQuestionId = questionId;
        form.examSubmissionId = submissionId;
        form.isCorrect = isCorrect;
        form.selectedOption = code;
        form.attemptStatus = status;
        QList<ExamAttemptModel> stored;
        if (update) {
            stored = co_await m_repository.updateAttempt(form, attemptUuid);
        } else {
            stored = co_await m_repository.createAttempt(form);
        }
        if (!self) {
            co_return;
        }
        const int n = m_currentQuestionIndex + 1;
        qInfo().noquote() << (update ? QStringLiteral("✅ Jawaban soal %1 berhasil DIUPDATE.")
                                     : QStringLiteral("✅ Jawaban soal %1 berhasil DIKIRIM."))
                                 .arg(n);
        // A reply of an earlier try must not land in the answers of the current one.
        if (!isCurrentTry(submissionId)) {
            co_return;
        }
        const auto current = m_answers.find(questionId);
        const bool unchanged = (current == m_answers.end() ? !sent : (sent && *current == *sent)) &&
                               isDoubtful(questionId) == sentDoubt;
        if (!stored.isEmpty()) {
            if (current == m_answers.end() || (sent && *current == *sent)) {
                m_answers.insert(questionId, stored.first());
            } else {
                // Chosen again while the reply was on its way: the newer choice stays, with the
                // service's identifiers so that the next send updates the same attempt.
                current->examAttemptId = stored.first().examAttemptId;
                current->examAttemptUuid = stored.first().examAttemptUuid;
                current->createdAt = stored.first().createdAt;
            }
        }
        if (unchanged) {
            m_undelivered.remove(questionId);
        }
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        m_undelivered.insert(questionId);
        qInfo().noquote() << QStringLiteral("❌ Gagal mengirim/update jawaban soal %1: ")
                                     .arg(m_currentQuestionIndex + 1) +
                                 textFormOf(error);
    }
}

QCoro::Task<bool> ExamProvider::deliverAnswers() {
    if (!m_activeSubmission) {
        co_return true;
    }
    if (isPastSessionEnd()) {
        // After the end the service takes no answer; what it holds is the try.
        if (!m_undelivered.isEmpty()) {
            qInfo().noquote() << QStringLiteral("⛔ Waktu habis: %1 jawaban tidak terkirim.")
                                     .arg(m_undelivered.size());
        }
        co_return true;
    }
    QPointer<ExamProvider> self(this);
    QElapsedTimer waited;
    waited.start();
    // The question on screen first, then every other one the service does not hold; a send
    // that fails in the first round is sent once more in the second.
    for (int round = 0; round < 2 && !m_undelivered.isEmpty(); ++round) {
        QList<int> toSend;
        const QString submissionId = m_activeSubmission->examSubmissionId;
        for (int index = 0; index < m_questions.size(); ++index) {
            const QString questionId = m_questions.at(index).examQuestionId;
            if (m_undelivered.contains(questionId) &&
                !m_sendsUnderWay.contains(sendKey(submissionId, questionId))) {
                toSend.append(index);
            }
        }
        if (toSend.removeOne(m_currentQuestionIndex)) {
            toSend.prepend(m_currentQuestionIndex);
        }
        for (int index : toSend) {
            fireAndForget(_sendQuestion(index));
        }
        while (self && !m_sendsUnderWay.isEmpty() && waited.elapsed() < m_deliveryTimeLimitMs) {
            const auto left = std::chrono::milliseconds(m_deliveryTimeLimitMs - waited.elapsed());
            if (!co_await awaitSignalWithin(this, &ExamProvider::sendsSettled, left)) {
                co_return false;
            }
        }
        if (!self) {
            co_return false;
        }
        if (!m_sendsUnderWay.isEmpty()) {
            break; // out of time: a reply still missing counts as not delivered
        }
    }
    co_return self&& m_undelivered.isEmpty() && m_sendsUnderWay.isEmpty();
}

bool ExamProvider::hasAnswersToDeliver() const {
    return m_activeSubmission && !m_isFinished && !isPastSessionEnd() &&
           (!m_undelivered.isEmpty() || isSending());
}

void ExamProvider::finishExam() {
    if (m_isFinalizing || m_isFinished) {
        qInfo().noquote() << QStringLiteral("Penyelesaian ujian sedang berjalan.");
        return;
    }
    fireAndForget(finalizeAndSubmitExam());
    fireAndForget(fetchAllExams());
}

QCoro::Task<void> ExamProvider::finalizeAndSubmitExam() {
    if (m_isFinalizing || m_isFinished) {
        co_return;
    }
    m_isFinalizing = true;
    m_isLoading = true;
    const TryPhase before = m_tryPhase;
    m_tryPhase = TryPhase::Finishing;
    notifyListeners();
    try {
        if (!m_activeSubmission || !m_activeSession) {
            throw AppException(kNoActiveSessionText);
        }
        const ExamSubmissionModel submission = *m_activeSubmission;
        const ExamSessionModel session = *m_activeSession;
        // Nothing is submitted while an answer the student gave has not reached the service.
        if (!co_await deliverAnswers()) {
            throw AppException(kAnswersNotSentText);
        }
        co_await _handleExpiredSession(submission, session);
        m_isFinished = true;
        m_tryPhase = TryPhase::Finished;
        m_tryErrorMessage.reset();
        notifyListeners();
    } catch (const std::exception& error) {
        setTryError(kFinishFailedText + ReplyTexts::failureSentence(error));
        qInfo().noquote() << textFormOf(error);
        m_tryPhase = before;
        m_isFinalizing = false;
        m_isLoading = false;
        notifyListeners();
        Q_EMIT finishFailed(*m_tryErrorMessage);
        co_return;
    }
    m_isFinalizing = false;
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<void> ExamProvider::loadHistoryData(ExamSubmissionModel submission) {
    const int load = ++m_historyLoadCount;
    // Another submission's questions must never show under this one's score.
    if (!m_historySubmission ||
        m_historySubmission->examSubmissionId != submission.examSubmissionId) {
        m_historyQuestions = {};
        m_historyAttempts = {};
    }
    m_historyErrorMessage.reset();
    m_isHistoryLoading = true;
    m_historySubmission = submission;
    notifyListeners();
    try {
        const QString userId = requireUserId();
        QCoro::Task<QList<ExamQuestionModel>> questionsTask =
            m_repository.getExamQuestions(submission.examId);
        QCoro::Task<QList<ExamAttemptModel>> attemptsTask = m_repository.getExamAttempts(userId);
        // Both are awaited to their end before a failure is raised.
        std::exception_ptr failure;
        QList<ExamQuestionModel> questions;
        QList<ExamAttemptModel> attempts;
        try {
            questions = co_await std::move(questionsTask);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            attempts = co_await std::move(attemptsTask);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
        if (load != m_historyLoadCount) {
            co_return; // a newer review load owns the review state
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
        QList<ExamAttemptModel> own;
        for (const ExamAttemptModel& attempt : attempts) {
            if (QString::number(attempt.examSubmissionId) == submission.examSubmissionId) {
                own.append(attempt);
            }
        }
        m_historyQuestions = questions;
        m_historyAttempts = own;
        m_historyErrorMessage.reset();
    } catch (const std::exception& error) {
        m_historyErrorMessage = kHistoryFailedText + ReplyTexts::failureSentence(error);
        qInfo().noquote() << QStringLiteral("❌ Error: ") + *m_historyErrorMessage + " (" +
                                 textFormOf(error) + ")";
    }
    m_isHistoryLoading = false;
    notifyListeners();
}

} // namespace velora
