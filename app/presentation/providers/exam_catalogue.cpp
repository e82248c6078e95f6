#include "presentation/providers/exam_catalogue.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/exam_context.h"
#include "presentation/providers/exam_texts.h"
#include "presentation/providers/session_ticket.h"

#include <QPointer>
#include <QSet>
#include <exception>

namespace velora {

ExamCatalogue::ExamCatalogue(ExamContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

bool ExamCatalogue::isLoading() const {
    return m_examsLoad.isLoading() || m_submissionsLoad.isLoading() || m_sessionsLoad.isLoading() ||
           m_deleteLoad.isLoading();
}

const LoadState& ExamCatalogue::load(List list) const {
    switch (list) {
    case List::Exams:
        return m_examsLoad;
    case List::Submissions:
        return m_submissionsLoad;
    case List::Sessions:
        break;
    }
    return m_sessionsLoad;
}

QCoro::Task<void> ExamCatalogue::reload(List list) {
    const QString majorId = m_context.majorId();
    if (majorId.isEmpty()) {
        co_return;
    }
    switch (list) {
    case List::Exams:
        co_await fetchExams(majorId);
        break;
    case List::Submissions:
        co_await fetchSubmissions(m_context.requireUserId());
        break;
    case List::Sessions:
        co_await fetchSessions();
        break;
    }
}

void ExamCatalogue::endLoad(LoadState& load, const std::optional<QString>& failure, bool stale) {
    if (stale) {
        // Another session's outcome is not this one's.
        load.abandon();
        return;
    }
    if (failure) {
        load.fail(*failure);
        m_errorMessage = failure;
        return;
    }
    load.succeed();
    // A success answers for its own list only: another list's failure stays said.
    m_errorMessage.reset();
    for (const LoadState* other : {&m_examsLoad, &m_submissionsLoad, &m_sessionsLoad}) {
        if (other->hasFailed()) {
            m_errorMessage = other->error();
            break;
        }
    }
}

QCoro::Task<void> ExamCatalogue::fetchAll() {
    const QString majorId = m_context.majorId();
    if (majorId.isEmpty()) {
        co_return;
    }
    const QString userId = m_context.requireUserId();
    try {
        // Started together; each load records its own outcome.
        QCoro::Task<void> exams = fetchExams(majorId);
        QCoro::Task<void> submissions = fetchSubmissions(userId);
        QCoro::Task<void> sessions = fetchSessions();
        co_await std::move(exams);
        co_await std::move(submissions);
        co_await std::move(sessions);
    } catch (const std::exception& error) {
        qCInfo(lcExams).noquote() << ExamTexts::kExamsFailedText +
                                         ReplyTexts::failureSentence(error);
    }
}

QCoro::Task<void> ExamCatalogue::fetchExams(QString majorId) {
    const SessionTicket ticket(m_context.client());
    m_examsLoad.begin();
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        QList<ExamModel> exams = co_await m_context.repository().getExams(majorId);
        if (!ticket.isStale()) {
            m_exams = std::move(exams);
        }
    } catch (const std::exception& error) {
        qCInfo(lcExams).noquote() << "The exam list did not load:" << textFormOf(error);
        failure = ExamTexts::kExamsFailedText + ReplyTexts::failureSentence(error);
    }
    endLoad(m_examsLoad, failure, failure ? ticket.isSuperseded() : ticket.isStale());
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> ExamCatalogue::loadSubmissions(QString userId) {
    const SessionTicket ticket(m_context.client());
    try {
        QList<ExamSubmissionModel> submissions =
            co_await m_context.repository().getExamSubmissions(userId);
        if (!ticket.isStale()) {
            m_submissions = std::move(submissions);
        }
        co_return std::nullopt;
    } catch (const std::exception& error) {
        qCInfo(lcExams).noquote() << "The submissions did not load:" << textFormOf(error);
        co_return ExamTexts::kSubmissionsFailedText + ReplyTexts::failureSentence(error);
    }
}

QCoro::Task<std::optional<QString>> ExamCatalogue::loadSessions() {
    const SessionTicket ticket(m_context.client());
    try {
        QList<ExamSessionModel> sessions = co_await m_context.repository().getExamSessions();
        if (!ticket.isStale()) {
            m_sessions = std::move(sessions);
        }
        co_return std::nullopt;
    } catch (const std::exception& error) {
        qCInfo(lcExams).noquote() << "The sessions did not load:" << textFormOf(error);
        co_return ExamTexts::kSessionsFailedText + ReplyTexts::failureSentence(error);
    }
}

QCoro::Task<void> ExamCatalogue::fetchSubmissions(QString userId) {
    const SessionTicket ticket(m_context.client());
    m_submissionsLoad.begin();
    Q_EMIT changed();
    const std::optional<QString> failure = co_await loadSubmissions(userId);
    endLoad(m_submissionsLoad, failure, failure ? ticket.isSuperseded() : ticket.isStale());
    Q_EMIT changed();
}

QCoro::Task<void> ExamCatalogue::fetchSessions() {
    const SessionTicket ticket(m_context.client());
    m_sessionsLoad.begin();
    Q_EMIT changed();
    const std::optional<QString> failure = co_await loadSessions();
    endLoad(m_sessionsLoad, failure, failure ? ticket.isSuperseded() : ticket.isStale());
    Q_EMIT changed();
}

QCoro::Task<void> ExamCatalogue::readTries(QString userId) {
    QCoro::Task<std::optional<QString>> submissions = loadSubmissions(userId);
    QCoro::Task<std::optional<QString>> sessions = loadSessions();
    const std::optional<QString> submissionsFailure = co_await std::move(submissions);
    const std::optional<QString> sessionsFailure = co_await std::move(sessions);
    if (submissionsFailure) {
        throw AppException(*submissionsFailure);
    }
    if (sessionsFailure) {
        throw AppException(*sessionsFailure);
    }
}

QCoro::Task<std::optional<QString>> ExamCatalogue::deleteSubmission(QString examSubmissionUuid) {
    const QPointer<ExamCatalogue> self(this);
    m_deleteLoad.begin();
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        co_await m_context.repository().deleteSubmission(examSubmissionUuid);
    } catch (const std::exception& error) {
        // The reload below would replace it in `errorMessage`: the caller says it.
        failure = ReplyTexts::failureSentenceAfter(ExamTexts::kDeleteFailedText, error);
        qCInfo(lcExams).noquote() << "The delete failed:" << textFormOf(error);
    }
    if (!self) {
        co_return failure;
    }
    if (failure) {
        m_deleteLoad.fail(*failure);
    } else {
        m_deleteLoad.succeed();
    }
    Q_EMIT changed();
    fireAndForget(fetchAll());
    co_return failure;
}

QList<ExamModel> ExamCatalogue::inProgressExams() const {
    QSet<QString> runningSubmissionIds;
    for (const ExamSessionModel& session : m_sessions) {
        if (session.isRunning) {
            runningSubmissionIds.insert(session.examSubmissionId);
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

std::optional<ExamSubmissionModel> ExamCatalogue::newestSubmission(const QString& examId) const {
    std::optional<ExamSubmissionModel> newest;
    for (const ExamSubmissionModel& submission : m_submissions) {
        if (submission.examId == examId && (!newest || submission.createdAt > newest->createdAt)) {
            newest = submission;
        }
    }
    return newest;
}

std::optional<ExamSessionModel>
ExamCatalogue::runningSession(const QString& examSubmissionId) const {
    for (const ExamSessionModel& session : m_sessions) {
        if (session.isRunning && session.examSubmissionId == examSubmissionId) {
            return session;
        }
    }
    return std::nullopt;
}

bool ExamCatalogue::hasAnySession(const QString& examSubmissionId) const {
    for (const ExamSessionModel& session : m_sessions) {
        if (session.examSubmissionId == examSubmissionId) {
            return true;
        }
    }
    return false;
}

void ExamCatalogue::reset() {
    m_examsLoad.reset();
    m_submissionsLoad.reset();
    m_sessionsLoad.reset();
    m_deleteLoad.reset();
    m_exams = {};
    m_submissions = {};
    m_sessions = {};
}

} // namespace velora
