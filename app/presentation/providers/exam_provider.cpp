#include "presentation/providers/exam_provider.h"

#include "core/async/fire_and_forget.h"
#include "core/errors/app_exception.h"
#include "data/models/exam_attempt_request_model.h"
#include "data/models/exam_session_request_model.h"
#include "data/models/exam_submission_request_model.h"
#include "data/models/iso_date_time.h"
#include "domain/entities/attempt_status.h"
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/auth_provider.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSet>
#include <climits>
#include <exception>

namespace velora {

ExamProvider::ExamProvider(ExamRepository& repository, AuthProvider& authProvider, QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(repository)
    , m_authProvider(&authProvider) {}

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
        m_errorMessage = kExamsFailedText + textFormOf(error);
        qInfo().noquote() << *m_errorMessage;
    }
    // The failure text of a single load stays, so the list page can show it.
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<void> ExamProvider::fetchExams(QString majorId) {
    m_isLoading = true;
    notifyListeners();
    try {
        m_exams = co_await m_repository.getExams(majorId);
        m_errorMessage.reset();
    } catch (const std::exception& error) {
        m_exams.clear();
        m_errorMessage = textFormOf(error);
    }
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<void> ExamProvider::fetchSubmissions(QString userId) {
    try {
        m_submissions = co_await m_repository.getExamSubmissions(userId);
    } catch (const std::exception& error) {
        m_submissions.clear();
        m_errorMessage = kSubmissionsFailedText + textFormOf(error);
    }
}

QCoro::Task<void> ExamProvider::fetchSessions() {
    try {
        m_sessions = co_await m_repository.getExamSessions();
    } catch (const std::exception& error) {
        m_errorMessage = kSessionsFailedText + textFormOf(error);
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

QString ExamProvider::requireUserId() const {
    if (!m_authProvider || !m_authProvider->user()) {
        throw AppException(kNoSignedInUserText);
    }
    return m_authProvider->user()->userId;
}

QCoro::Task<void> ExamProvider::startOrResumeExam(ExamModel exam) {
    m_isLoading = true;
    _resetCbtState();
    m_activeExam = exam;
    notifyListeners();
    try {
        const QString userId = requireUserId();
        QCoro::Task<void> submissions = fetchSubmissions(userId);
        QCoro::Task<void> sessions = fetchSessions();
        co_await std::move(submissions);
        co_await std::move(sessions);

        m_activeSubmission = _findActiveSubmission(exam.examId);
        if (m_activeSubmission && m_activeSubmission->isGraded()) {
            qInfo().noquote() << QStringLiteral(
                "📝 Submission terakhir ditemukan dan sudah dinilai. Memulai sesi baru.");
            co_await _createNewExamSession(userId, exam);
        } else {
            if (m_activeSubmission) {
                m_activeSession = _findActiveSession(m_activeSubmission->examSubmissionId);
            }
            if (!m_activeSubmission || !m_activeSession) {
                qInfo().noquote() << QStringLiteral(
                    " Sesi aktif tidak ditemukan atau tidak lengkap. Membuat sesi baru...");
                co_await _createNewExamSession(userId, exam);
            } else if (QDateTime::currentDateTimeUtc() > m_activeSession->sessionFinishedAt) {
                qInfo().noquote() << QStringLiteral("⏰ Waktu ujian telah habis. Menampilkan hasil "
                                                    "dan menyelesaikan sesi di latar belakang...");
                m_isFinished = true;
                fireAndForget(_closeExpiredTryInBackground(*m_activeSubmission, *m_activeSession));
            } else {
                qInfo().noquote() << QStringLiteral(
                    "✅ Submission dan Session aktif ditemukan. Melanjutkan ujian...");
                co_await _resumeExam(userId, exam.examId, m_activeSubmission->examSubmissionId);
            }
        }
        m_errorMessage.reset();
    } catch (const std::exception& error) {
        m_errorMessage = kStartFailedText + textFormOf(error);
        qInfo().noquote() << QStringLiteral("❌ Error: ") + *m_errorMessage;
    }
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<void> ExamProvider::_closeExpiredTryInBackground(ExamSubmissionModel submission,
                                                             ExamSessionModel session) {
    try {
        co_await _handleExpiredSession(std::move(submission), std::move(session));
        fireAndForget(fetchAllExams());
        qInfo().noquote() << QStringLiteral(
            "✅ Sesi kedaluwarsa telah diselesaikan dan daftar ujian diperbarui di latar belakang.");
    } catch (const std::exception& error) {
        qInfo().noquote() << QStringLiteral(
                                 "❌ Error saat menangani sesi kedaluwarsa di latar belakang: ") +
                                 textFormOf(error);
    }
}

QCoro::Task<void> ExamProvider::_createNewExamSession(QString userId, ExamModel exam) {
    ExamSubmissionRequestModel submissionForm;
    submissionForm.userId = userId;
    submissionForm.examId = exam.examId;
    const QList<ExamSubmissionModel> created =
        co_await m_repository.createExamSubmission(submissionForm);
    if (created.isEmpty()) {
        throw AppException(kSubmissionNotCreatedText);
    }
    m_activeSubmission = created.first();

    const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(exam.examDuration * 60);
    const QDateTime start = QDateTime::currentDateTimeUtc();
    ExamSessionRequestModel sessionForm;
    sessionForm.userId = userId;
    sessionForm.examSubmissionId = m_activeSubmission->examSubmissionId;
    sessionForm.isRunning = QStringLiteral("1");
    sessionForm.sessionStartedAt = start;
    sessionForm.sessionFinishedAt = end;
    const QList<ExamSessionModel> opened = co_await m_repository.createExamSession(sessionForm);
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
    try {
        const QList<ExamAttemptModel> attempts = co_await m_repository.getExamAttempts(userId);
        m_answers = {};
        m_doubtfulQuestionIds = {};
        const QString doubtful = attemptStatusName(AttemptStatus::DOUBTFUL);
        for (const ExamAttemptModel& attempt : attempts) {
            if (QString::number(attempt.examSubmissionId) != examSubmissionId) {
                continue;
            }
            const QString questionId = QString::number(attempt.examQuestionId);
            m_answers.insert(questionId, attempt);
            if (attempt.attemptStatus == doubtful) {
                m_doubtfulQuestionIds.insert(questionId);
            }
        }
        qInfo().noquote() << QStringLiteral("✅ Jawaban sebelumnya berhasil dimuat: %1 jawaban.")
                                 .arg(m_answers.size());
    } catch (const std::exception&) {
        qInfo().noquote() << QStringLiteral(
            "Info: Sesi dilanjutkan, namun belum ada riwayat jawaban di server.");
        m_answers = {};
    }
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
    closing.sessionFinishedAt = QDateTime::currentDateTimeUtc();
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
    return secondsUntil(m_activeSession->sessionFinishedAt, QDateTime::currentDateTimeUtc());
}

int ExamProvider::secondsUntil(const QDateTime& end, const QDateTime& now) {
    const qint64 seconds = now.msecsTo(end) / 1000;
    return seconds > 0 ? static_cast<int>(qMin<qint64>(seconds, INT_MAX)) : 0;
}

QCoro::Task<void> ExamProvider::deleteSubmission(QString examSubmissionUuid) {
    m_isLoading = true;
    notifyListeners();
    try {
        co_await m_repository.deleteSubmission(examSubmissionUuid);
        m_errorMessage.reset();
    } catch (const std::exception& error) {
        m_errorMessage = textFormOf(error);
    }
    fireAndForget(fetchAllExams());
    m_isLoading = false;
    notifyListeners();
}

void ExamProvider::resetDataExam() {
    m_historySubmission.reset();
    m_historyQuestions = {};
    m_historyAttempts = {};
    m_exams = {};
    m_submissions = {};
    m_sessions = {};
    _resetCbtState();
    notifyListeners();
}

void ExamProvider::_resetCbtState() {
    m_isFinished = false;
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
    if (selectedOption.isEmpty()) {
        return {};
    }
    const QString fields[] = {question.option1, question.option2, question.option3,
                              question.option4, question.option5};
    for (int k = 0; k < 5; ++k) {
        if (_stripHtml(fields[k]) == selectedOption) {
            return QStringLiteral("OPTION_%1").arg(k + 1);
        }
    }
    static const QRegularExpression code(QStringLiteral("^OPTION_[1-5]$"));
    return code.match(selectedOption).hasMatch() ? selectedOption : QString();
}

void ExamProvider::selectAnswer(const QString& questionId, const QString& optionText) {
    const QString selection = _stripHtml(optionText);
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
        answer.selectedOption = selection;
        answer.attemptStatus = attemptStatusName(AttemptStatus::ANSWERED);
        answer.createdAt = now;
        answer.updatedAt = now;
        m_answers.insert(questionId, answer);
    } else {
        found->isCorrect = false;
        found->selectedOption = selection;
        found->attemptStatus = attemptStatusName(AttemptStatus::ANSWERED);
        found->updatedAt = now;
    }
    notifyListeners();
}

void ExamProvider::setDoubt(const QString& questionId, bool doubtful) {
    if (doubtful) {
        m_doubtfulQuestionIds.insert(questionId);
    } else {
        m_doubtfulQuestionIds.remove(questionId);
    }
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

QCoro::Task<void> ExamProvider::submitAttempt() {
    if (m_currentQuestionIndex >= m_questions.size() || !m_activeSubmission) {
        qInfo().noquote() << QStringLiteral(
            "❌ Peringatan: Tidak bisa submit, _activeSubmission atau index tidak valid.");
        co_return;
    }
    const ExamQuestionModel question = m_questions.at(m_currentQuestionIndex);
    if (!m_answers.contains(question.examQuestionId)) {
        qInfo().noquote() << QStringLiteral("⏩ Melewati pengiriman untuk soal %1 karena belum "
                                            "dijawab.")
                                 .arg(m_currentQuestionIndex + 1);
        co_return;
    }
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
}

QCoro::Task<void> ExamProvider::_sendAnswer(ExamQuestionModel question, QString examId,
                                            QString submissionId) {
    const QString questionId = question.examQuestionId;
    if (!isCurrentTry(submissionId) || !m_answers.contains(questionId)) {
        co_return;
    }
    const ExamAttemptModel sent = m_answers.value(questionId);
    const QString code = optionCodeFor(question, sent.selectedOption);
    // Nothing chosen is never correct, also when the question names no correct option.
    const bool isCorrect = !code.isEmpty() && code == _stripHtml(question.correctOption);
    qInfo().noquote() << (isCorrect ? QStringLiteral("true") : QStringLiteral("false"));
    AttemptStatus status = AttemptStatus::UNANSWERED;
    if (isDoubtful(questionId)) {
        status = AttemptStatus::DOUBTFUL;
    } else if (!sent.selectedOption.isEmpty()) {
        status = AttemptStatus::ANSWERED;
    }
    const bool update = !sent.examAttemptUuid.isEmpty();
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
            stored = co_await m_repository.updateAttempt(form, sent.examAttemptUuid);
        } else {
            stored = co_await m_repository.createAttempt(form);
        }
        const int n = m_currentQuestionIndex + 1;
        qInfo().noquote() << (update ? QStringLiteral("✅ Jawaban soal %1 berhasil DIUPDATE.")
                                     : QStringLiteral("✅ Jawaban soal %1 berhasil DIKIRIM."))
                                 .arg(n);
        // A reply of an earlier try must not land in the answers of the current one.
        if (!stored.isEmpty() && isCurrentTry(submissionId)) {
            const auto current = m_answers.find(questionId);
            if (current == m_answers.end() || *current == sent) {
                m_answers.insert(questionId, stored.first());
            } else {
                // Chosen again while the reply was on its way: the newer choice stays, with the
                // service's identifiers so that the next send updates the same attempt.
                current->examAttemptId = stored.first().examAttemptId;
                current->examAttemptUuid = stored.first().examAttemptUuid;
                current->createdAt = stored.first().createdAt;
            }
        }
    } catch (const std::exception& error) {
        qInfo().noquote() << QStringLiteral("❌ Gagal mengirim/update jawaban soal %1: ")
                                     .arg(m_currentQuestionIndex + 1) +
                                 textFormOf(error);
    }
}

void ExamProvider::finishExam() {
    if (m_isFinalizing) {
        qInfo().noquote() << QStringLiteral("Penyelesaian ujian sedang berjalan.");
        return;
    }
    fireAndForget(finalizeAndSubmitExam());
    fireAndForget(fetchAllExams());
}

QCoro::Task<void> ExamProvider::finalizeAndSubmitExam() {
    m_isFinalizing = true;
    m_isLoading = true;
    notifyListeners();
    try {
        if (!m_activeSubmission || !m_activeSession) {
            throw AppException(kNoActiveSessionText);
        }
        const ExamSubmissionModel submission = *m_activeSubmission;
        const ExamSessionModel session = *m_activeSession;
        co_await _handleExpiredSession(submission, session);
        m_isFinished = true;
        notifyListeners();
        m_errorMessage.reset();
    } catch (const std::exception& error) {
        m_errorMessage = kFinishFailedText + textFormOf(error);
        qInfo().noquote() << QStringLiteral("❌ Error: ") + *m_errorMessage;
    }
    m_isFinalizing = false;
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<void> ExamProvider::loadHistoryData(ExamSubmissionModel submission) {
    const int load = ++m_historyLoadCount;
    m_isHistoryLoading = true;
    notifyListeners();
    m_historySubmission = submission;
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
        m_errorMessage.reset();
    } catch (const std::exception& error) {
        m_errorMessage = kHistoryFailedText + textFormOf(error);
        qInfo().noquote() << QStringLiteral("❌ Error: ") + *m_errorMessage;
    }
    m_isHistoryLoading = false;
    notifyListeners();
}

} // namespace velora
