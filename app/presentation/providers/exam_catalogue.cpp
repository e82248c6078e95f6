/*
 * Keeps three exam lists, each filled by its own LoadJob, plus a fourth job for deleting a
 * submission. fetchAll and reload pass through fetch and the fetchX methods into fetchList.
 * fetchList begins a run, awaits the repository, and then files either rows or a failure text
 * unless the run was orphaned. readTries reads two lists outside those loads through readList and
 * throws the first failure it got. errorMessage picks the text to show from the jobs' states,
 * m_newestFailure (set by fetchList, cleared by reset) and the text reset keeps. The queries at
 * the end join the lists in memory.
 */
#include "presentation/providers/exam_catalogue.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/exam_context.h"
#include "presentation/providers/exam_texts.h"

#include <QSet>
#include <exception>

namespace velora {

namespace {

// An empty optional with static lifetime, so that errorMessage can return a reference that
// outlives the call.
const std::optional<QString> kNoError;

// Sessions leaves the switch and takes the text after it, so every path returns a value without a
// default label.
QString failedTextOf(ExamCatalogue::List list) {
    switch (list) {
    case ExamCatalogue::List::Exams:
        return ExamTexts::kExamsFailedText;
    case ExamCatalogue::List::Submissions:
        return ExamTexts::kSubmissionsFailedText;
    case ExamCatalogue::List::Sessions:
        break;
    }
    return ExamTexts::kSessionsFailedText;
}

// Same shape as failedTextOf: Sessions falls through to the line after the switch.
const char* logLineOf(ExamCatalogue::List list) {
    switch (list) {
    case ExamCatalogue::List::Exams:
        return "The exam list did not load:";
    case ExamCatalogue::List::Submissions:
        return "The submissions did not load:";
    case ExamCatalogue::List::Sessions:
        break;
    }
    return "The sessions did not load:";
}

// A load that has never run, or is still running, has no outcome; reset uses this to tell whether
// a job held anything.
bool hasOutcome(const LoadState& load) {
    return load.hasSucceeded() || load.hasFailed();
}

} // namespace

ExamCatalogue::ExamCatalogue(ExamContext& context, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_exams(*this, &context.client())
    , m_submissions(*this, &context.client())
    , m_sessions(*this, &context.client())
    , m_delete(*this, &context.client()) {}

// The delete job counts as well, so the catalogue reads as busy while a delete runs.
bool ExamCatalogue::isLoading() const {
    return m_exams.isLoading() || m_submissions.isLoading() || m_sessions.isLoading() ||
           m_delete.isLoading();
}

const LoadState& ExamCatalogue::load(List list) const {
    switch (list) {
    case List::Exams:
        return m_exams.state();
    case List::Submissions:
        return m_submissions.state();
    case List::Sessions:
        break;
    }
    return m_sessions.state();
}

// Order of choice: the newest failure while its list still fails; then the first failed list in
// kLists order; then nothing once any list has succeeded; then the text reset kept. Example: Exams
// fails, then Sessions fails, so Sessions' text is shown; Sessions then succeeds, so the loop
// below finds Exams still failed and shows its text.
const std::optional<QString>& ExamCatalogue::errorMessage() const {
    if (m_newestFailure && load(*m_newestFailure).hasFailed()) {
        return load(*m_newestFailure).error();
    }
    // A success answers for its own list only: another list's failure stays said.
    for (const List list : kLists) {
        if (load(list).hasFailed()) {
            return load(list).error();
        }
    }
    // Nothing has failed here; one success is enough to clear the message.
    for (const List list : kLists) {
        if (load(list).hasSucceeded()) {
            return kNoError;
        }
    }
    // No list has an outcome, as right after reset, so the text of the ended session is still
    // shown.
    return m_textOfEndedSession;
}

// Submissions ignores majorId. requireUserId runs here, before fetchSubmissions starts, so a
// missing user throws out of fetch itself.
QCoro::Task<void> ExamCatalogue::fetch(List list, const QString& majorId) {
    switch (list) {
    case List::Exams:
        return fetchExams(majorId);
    case List::Submissions:
        return fetchSubmissions(m_context.requireUserId());
    case List::Sessions:
        break;
    }
    return fetchSessions();
}

// Without a major nothing is loaded, not even the sessions list, which takes no major.
QCoro::Task<void> ExamCatalogue::reload(List list) {
    const QString majorId = m_context.majorId();
    if (majorId.isEmpty()) {
        co_return;
    }
    QCoro::Task<void> loaded = fetch(list, majorId);
    co_await std::move(loaded);
}

// requireUserId runs before the try, so without a signed-in user fetchAll ends with that exception
// and starts no load.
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
        // fetchList catches the requests' own failures, so the catch below only sees what escapes
        // it; that is logged and not rethrown.
        co_await std::move(exams);
        co_await std::move(submissions);
        co_await std::move(sessions);
    } catch (const std::exception& error) {
        qCInfo(lcExams).noquote() << ExamTexts::kExamsFailedText +
                                         ReplyTexts::failureSentence(error);
    }
}

template <typename Row>
QCoro::Task<void> ExamCatalogue::fetchList(List list, LoadJob<QList<Row>>& job,
                                           Request<Row> request) {
    // The run is the token that tells, after the await, whether this load still owns the job.
    LoadRun run = job.begin();
    std::optional<QString> failure;
    QList<Row> rows;
    try {
        QCoro::Task<QList<Row>> reply = request();
        rows = co_await std::move(reply);
    } catch (const std::exception& error) {
        qCInfo(lcExams).noquote() << logLineOf(list) << textFormOf(error);
        failure = failedTextOf(list) + ReplyTexts::failureSentence(error);
    }
    // An orphaned run touches neither the job nor m_newestFailure.
    if (run.isOrphaned()) {
        co_return;
    }
    // A success leaves m_newestFailure alone; errorMessage stops using it once this list's load no
    // longer reads as failed.
    if (!failure) {
        job.succeed(run, std::move(rows));
        co_return;
    }
    // A superseded run still goes through fail, but it does not claim the newest failure.
    if (!run.isSuperseded()) {
        // Before fail(): the change it tells already shows this text.
        m_newestFailure = list;
    }
    job.fail(run, std::move(*failure));
}

QCoro::Task<void> ExamCatalogue::fetchExams(QString majorId) {
    // majorId is captured by value, so the request keeps its own copy while the task is suspended.
    Request<ExamModel> request = [this, majorId] {
        return m_context.repository().getExams(majorId);
    };
    return fetchList(List::Exams, m_exams, std::move(request));
}

QCoro::Task<void> ExamCatalogue::fetchSubmissions(QString userId) {
    Request<ExamSubmissionModel> request = [this, userId] {
        return m_context.repository().getExamSubmissions(userId);
    };
    return fetchList(List::Submissions, m_submissions, std::move(request));
}

QCoro::Task<void> ExamCatalogue::fetchSessions() {
    Request<ExamSessionModel> request = [this] { return m_context.repository().getExamSessions(); };
    return fetchList(List::Sessions, m_sessions, std::move(request));
}

// A read failure is returned as text rather than thrown, so that readTries can await both reads
// before it decides.
template <typename Row>
QCoro::Task<std::optional<QString>> ExamCatalogue::readList(List list, LoadJob<QList<Row>>& job,
                                                            QCoro::Task<QList<Row>> reply,
                                                            const LoadRun& start) {
    QList<Row> rows;
    try {
        rows = co_await std::move(reply);
    } catch (const std::exception& error) {
        qCInfo(lcExams).noquote() << logLineOf(list) << textFormOf(error);
        co_return failedTextOf(list) + ReplyTexts::failureSentence(error);
    }
    // Rows are filed with setValue, not succeed, and only while start is not stale.
    if (!start.isStale()) {
        job.setValue(std::move(rows));
    }
    co_return std::nullopt;
}

// Both reads are started before either is awaited. When both fail, the submissions text is the one
// thrown.
QCoro::Task<void> ExamCatalogue::readTries(QString userId, const LoadRun& start) {
    ExamRepository& repository = m_context.repository();
    QCoro::Task<std::optional<QString>> submissions =
        readList(List::Submissions, m_submissions, repository.getExamSubmissions(userId), start);
    QCoro::Task<std::optional<QString>> sessions =
        readList(List::Sessions, m_sessions, repository.getExamSessions(), start);
    // Both are awaited before anything throws, so a failed submissions read still lets the
    // sessions rows be filed.
    const std::optional<QString> submissionsFailure = co_await std::move(submissions);
    const std::optional<QString> sessionsFailure = co_await std::move(sessions);
    if (submissionsFailure) {
        throw AppException(*submissionsFailure);
    }
    if (sessionsFailure) {
        throw AppException(*sessionsFailure);
    }
}

// The failure text is built here and returned to the caller, as well as filed on m_delete.
QCoro::Task<std::optional<QString>> ExamCatalogue::deleteSubmission(QString examSubmissionUuid) {
    LoadRun run = m_delete.begin();
    std::optional<QString> failure;
    try {
        QCoro::Task<> deleted = m_context.repository().deleteSubmission(examSubmissionUuid);
        co_await std::move(deleted);
    } catch (const std::exception& error) {
        // The reload below would replace it in `errorMessage`: the caller says it.
        failure = ReplyTexts::failureSentenceAfter(ExamTexts::kDeleteFailedText, error);
        qCInfo(lcExams).noquote() << "The delete failed:" << textFormOf(error);
    }
    // Once orphaned, the job is left alone and nothing is reloaded; the caller still gets the
    // failure text.
    if (run.isOrphaned()) {
        co_return failure;
    }
    if (failure) {
        m_delete.fail(run, *failure);
    } else {
        m_delete.succeed(run, false);
    }
    // The reload runs in the background, so the result is returned before the lists are fresh.
    fireAndForget(fetchAll());
    co_return failure;
}

// Three passes: running sessions give submission ids, those give exam ids, and exams() is walked
// in its own order. Example: session s1 running for A; submissions A→X and B→X; exams [X, Y]; the
// result is [X].
QList<ExamModel> ExamCatalogue::inProgressExams() const {
    QSet<QString> runningSubmissionIds;
    for (const ExamSessionModel& session : sessions()) {
        if (session.isRunning) {
            runningSubmissionIds.insert(session.examSubmissionId);
        }
    }
    // With no running session, the other two passes are skipped.
    if (runningSubmissionIds.isEmpty()) {
        return {};
    }
    QSet<QString> examIds;
    for (const ExamSubmissionModel& submission : submissions()) {
        if (runningSubmissionIds.contains(submission.examSubmissionId)) {
            examIds.insert(submission.examId);
        }
    }
    QList<ExamModel> inProgress;
    for (const ExamModel& exam : exams()) {
        if (examIds.contains(exam.examId)) {
            inProgress.append(exam);
        }
    }
    return inProgress;
}

// The comparison is strict, so on equal createdAt the row met first in submissions() is kept.
std::optional<ExamSubmissionModel> ExamCatalogue::newestSubmission(const QString& examId) const {
    std::optional<ExamSubmissionModel> newest;
    for (const ExamSubmissionModel& submission : submissions()) {
        if (submission.examId == examId && (!newest || submission.createdAt > newest->createdAt)) {
            newest = submission;
        }
    }
    return newest;
}

// Returns the first match in list order; any later running session of the same submission is
// ignored.
std::optional<ExamSessionModel>
ExamCatalogue::runningSession(const QString& examSubmissionId) const {
    for (const ExamSessionModel& session : sessions()) {
        if (session.isRunning && session.examSubmissionId == examSubmissionId) {
            return session;
        }
    }
    return std::nullopt;
}

// isRunning is not checked: an ended session counts as well.
bool ExamCatalogue::hasAnySession(const QString& examSubmissionId) const {
    for (const ExamSessionModel& session : sessions()) {
        if (session.examSubmissionId == examSubmissionId) {
            return true;
        }
    }
    return false;
}

bool ExamCatalogue::reset() {
    // held is computed before anything is cleared, since the clearing below would hide what was
    // there.
    const bool held = !exams().isEmpty() || !submissions().isEmpty() || !sessions().isEmpty() ||
                      hasOutcome(examsLoad()) || hasOutcome(submissionsLoad()) ||
                      hasOutcome(sessionsLoad()) || hasOutcome(m_delete.state());
    // Read before the jobs are reset, so the text shown at sign-out survives. It is copied first
    // because the reference may point at m_textOfEndedSession itself.
    m_textOfEndedSession = std::optional<QString>(errorMessage());
    m_newestFailure.reset();
    m_exams.reset();
    m_submissions.reset();
    m_sessions.reset();
    m_delete.reset();
    return held;
}

} // namespace velora
