/*
 * Serves the HTTP endpoints for practice exams and each user's tries at them, reading exams and
 * questions from ExamCatalogue and keeping submissions, sessions and attempts in ExamHistoryStore.
 * load fills both, and only then is the history added to the shared state. registerRoutes ties
 * each handler to an authorised route. Handlers check ownership against the bearer's session first
 * (through requireOwnUser or the ownSubmission helpers), then validate the multipart form field by
 * field, and only then change the store. Attempts are checked and marked correct here, and grade
 * turns the stored attempts into a score and PASS or FAIL when a submission is submitted.
 */
#include "routes/exam_routes.h"

#include "core/clock.h"
#include "core/iso_time.h"
#include "core/service_config.h"
#include "core/service_context.h"
#include "core/state_file.h"
#include "http/api_error.h"
#include "http/multipart_form.h"
#include "http/router.h"

#include <QJsonArray>

namespace velora::dev {

namespace {

const QString kPass = QStringLiteral("PASS");
const QString kFail = QStringLiteral("FAIL");
// The only values accepted for "attempt_status"; the comparison is exact and case-sensitive, so
// "answered" is refused.
const QStringList kAttemptStatuses{QStringLiteral("ANSWERED"), QStringLiteral("UNANSWERED"),
                                   QStringLiteral("DOUBTFUL")};

// Turns each record into its toJson object, keeping the order of the list.
template <typename Record> QJsonArray listOf(const QList<Record>& records) {
    QJsonArray array;
    for (const Record& record : records) {
        array.append(record.toJson());
    }
    return array;
}

// Compares against the bearer's own user id and answers 403, not 404, because the id the client
// sent is its own claim rather than a record lookup.
void requireOwnUser(const ApiRequest& request, const QString& userId) {
    if (userId != request.requireSession().userId) {
        throw ApiError(403, QStringLiteral("Anda hanya dapat bertindak untuk akun Anda sendiri."));
    }
}

// A missing field is left to requireValue; a present but unparsable value gives 422 naming the
// field.
QDateTime requireTime(const MultipartForm& form, const QString& name) {
    const std::optional<QDateTime> time = fromIso(form.requireValue(name));
    if (!time) {
        throw ApiError(422, QStringLiteral("The field \"%1\" must be an ISO-8601 time.").arg(name));
    }
    return *time;
}

// Only the exact strings "1" and "0" pass, so "true", "01" or an empty value give 422.
bool requireFlag(const MultipartForm& form, const QString& name) {
    const QString value = form.requireValue(name);
    if (value != QLatin1String("1") && value != QLatin1String("0")) {
        throw ApiError(422, QStringLiteral("The field \"%1\" must be 1 or 0.").arg(name));
    }
    return value == QLatin1String("1");
}

} // namespace

// The history store is built around the service clock and owned here; load later passes the state
// a plain pointer to it.
ExamRoutes::ExamRoutes(ServiceContext& context)
    : m_context(context)
    , m_history(std::make_unique<ExamHistoryStore>(context.clock)) {}

// The exams are loaded before the seed history, and the history is added to the shared state only
// when both loads succeed, so a failed load adds nothing.
bool ExamRoutes::load(QString* error) {
    if (!m_catalogue.load(m_context.config.dataDir, m_context.majors, error) ||
        !m_history->loadSeed(m_context.config.dataDir, error)) {
        return false;
    }
    m_context.state.addStore(m_history.get());
    return true;
}

void ExamRoutes::registerRoutes(Router& router) {
    using Method = Router::Method;
    // The two binders exist because const and non-const member-function pointers are different
    // types; each wraps a handler in a callable that captures this.
    const auto bind = [this](Reply (ExamRoutes::*handler)(const ApiRequest&)) {
        return [this, handler](const ApiRequest& request) { return (this->*handler)(request); };
    };
    const auto bindConst = [this](Reply (ExamRoutes::*handler)(const ApiRequest&) const) {
        return [this, handler](const ApiRequest& request) { return (this->*handler)(request); };
    };
    router.addAuthorised(Method::Get, QStringLiteral("/exam-session/getAll"),
                         bindConst(&ExamRoutes::sessions));
    router.addAuthorised(Method::Get, QStringLiteral("/exam-submission/findByUserId/{userId}"),
                         bindConst(&ExamRoutes::submissions));
    router.addAuthorised(Method::Get, QStringLiteral("/exam/findByMajorId/{majorId}"),
                         bindConst(&ExamRoutes::exams));
    router.addAuthorised(Method::Get, QStringLiteral("/exam-attempt/findByUserId/{userId}"),
                         bindConst(&ExamRoutes::attempts));
    router.addAuthorised(Method::Get, QStringLiteral("/exam-question/findByExamId/{examId}"),
                         bindConst(&ExamRoutes::questions));
    router.addAuthorised(Method::Post,
                         QStringLiteral("/exam-submission/submitSubmission/{submissionUuid}"),
                         bind(&ExamRoutes::submitSubmission));
    router.addAuthorised(Method::Put, QStringLiteral("/exam-session/update/{sessionUuid}"),
                         bind(&ExamRoutes::updateSession));
    router.addAuthorised(Method::Post, QStringLiteral("/exam-session/create"),
                         bind(&ExamRoutes::createSession));
    router.addAuthorised(Method::Post, QStringLiteral("/exam-submission/create"),
                         bind(&ExamRoutes::createSubmission));
    router.addAuthorised(Method::Post, QStringLiteral("/exam-attempt/create"),
                         bind(&ExamRoutes::createAttempt));
    router.addAuthorised(Method::Put, QStringLiteral("/exam-attempt/update/{attemptUuid}"),
                         bind(&ExamRoutes::updateAttempt));
    router.addAuthorised(Method::Delete, QStringLiteral("/exam-submission/delete/{submissionUuid}"),
                         bind(&ExamRoutes::deleteSubmission));
}

// A submission that exists but belongs to someone else gives the same 404 as an unknown one, so
// the answer does not show whether the id exists.
SubmissionRecord ExamRoutes::ownSubmissionById(const ApiRequest& request, const QString& id) const {
    const std::optional<SubmissionRecord> submission = m_history->submissionById(id);
    if (!submission || submission->userId != request.requireSession().userId) {
        throw ApiError(404, QStringLiteral("Pengerjaan tidak ditemukan."));
    }
    return *submission;
}

SubmissionRecord ExamRoutes::ownSubmissionByUuid(const ApiRequest& request,
                                                 const QString& uuid) const {
    const std::optional<SubmissionRecord> submission = m_history->submissionByUuid(uuid);
    if (!submission || submission->userId != request.requireSession().userId) {
        throw ApiError(404, QStringLiteral("Pengerjaan tidak ditemukan."));
    }
    return *submission;
}

// Only the caller's own sessions: another user's tries are none of the caller's business.
Reply ExamRoutes::sessions(const ApiRequest& request) const {
    return Reply::ok(listOf(m_history->sessionsOf(request.requireSession().userId)));
}

Reply ExamRoutes::submissions(const ApiRequest& request) const {
    // The path id must equal the bearer's own id, else 403.
    const QString userId = request.parameter(QStringLiteral("userId"));
    requireOwnUser(request, userId);
    return Reply::ok(listOf(m_history->submissionsOf(userId)));
}

Reply ExamRoutes::exams(const ApiRequest& request) const {
    // Only active exams of the major, in data order; an unknown major gives an empty list.
    return Reply::ok(m_catalogue.activeExamsOf(request.parameter(QStringLiteral("majorId"))));
}

Reply ExamRoutes::attempts(const ApiRequest& request) const {
    const QString userId = request.parameter(QStringLiteral("userId"));
    requireOwnUser(request, userId);
    return Reply::ok(listOf(m_history->attemptsOf(userId)));
}

Reply ExamRoutes::questions(const ApiRequest& request) const {
    const QString examId = request.parameter(QStringLiteral("examId"));
    // The questions of an inactive or unknown exam give 404, even though the catalogue still holds
    // them.
    if (!m_catalogue.activeExam(examId)) {
        throw ApiError(404, QStringLiteral("Latihan tidak ditemukan."));
    }
    QJsonArray questions;
    for (const QJsonObject& question : m_catalogue.questionsOf(examId)) {
        questions.append(question);
    }
    return Reply::ok(questions);
}

// Takes the submission by value, fills in score and grade on the copy and writes it back; callers
// that need the result must read it again from the store.
void ExamRoutes::grade(SubmissionRecord submission) {
    qint64 correct = 0;
    for (const AttemptRecord& attempt : m_history->attemptsOfSubmission(submission.id)) {
        correct += attempt.correct ? 1 : 0;
    }
    const qint64 questionCount = m_catalogue.questionsOf(submission.examId).size();
    submission.score = correct;
    // Compared in whole numbers to avoid division: with 10 questions, 6 correct gives 600 >= 600
    // and PASS, and 5 correct gives 500 < 600 and FAIL. An exam with no questions gives 0 >= 0, so
    // PASS with score 0.
    submission.grade = correct * 100 >= kPassPercent * questionCount ? kPass : kFail;
    m_history->updateSubmission(submission);
}

// Idempotent: a graded submission comes back unchanged. A submitted try is over, so a session
// the client left running is closed too.
Reply ExamRoutes::submitSubmission(const ApiRequest& request) {
    const SubmissionRecord submission =
        ownSubmissionByUuid(request, request.parameter(QStringLiteral("submissionUuid")));
    if (!submission.isGraded()) {
        // Running sessions are closed before grading, so the graded submission has no session left
        // running.
        m_history->closeRunningSessionsOf(submission.id);
        grade(submission);
    }
    // Read again from the store because grade changed only its own copy.
    return Reply::ok(QJsonArray{m_history->submissionById(submission.id)->toJson()},
                     QStringLiteral("Pengerjaan berhasil dikirim."));
}

Reply ExamRoutes::updateSession(const ApiRequest& request) {
    std::optional<SessionRecord> session =
        m_history->sessionByUuid(request.parameter(QStringLiteral("sessionUuid")));
    if (!session) {
        throw ApiError(404, QStringLiteral("Sesi latihan tidak ditemukan."));
    }
    // Ownership is checked through the session's submission, so another user's session also gives
    // 404.
    const SubmissionRecord submission = ownSubmissionById(request, session->submissionId);
    const MultipartForm form = request.form();
    requireOwnUser(request, form.requireValue(QStringLiteral("user_id")));
    if (form.requireValue(QStringLiteral("exam_submission_id")) != submission.id) {
        throw ApiError(422, QStringLiteral("Sesi ini milik pengerjaan lain."));
    }
    const bool running = requireFlag(form, QStringLiteral("is_running"));
    const QDateTime start = requireTime(form, QStringLiteral("session_started_at"));
    const QDateTime end = requireTime(form, QStringLiteral("session_finished_at"));
    // Reopening a session of a graded submission is refused, but closing one is still allowed.
    if (running && submission.isGraded()) {
        throw ApiError(409, QStringLiteral("Percobaan ini sudah selesai."));
    }
    // Closing a closed session again keeps the first end.
    if (running || session->running) {
        if (running) {
            // Every running session of the submission is closed first, and only then is this one
            // written with running set, so after the call at most this one is left running for the
            // submission.
            m_history->closeRunningSessionsOf(submission.id);
        }
        session->running = running;
        session->startedAt = start;
        session->finishedAt = end;
        m_history->updateSession(*session);
    }
    // Read again so the reply shows what the store now holds, including an unchanged session when
    // the update was skipped.
    return Reply::ok(QJsonArray{m_history->sessionByUuid(session->uuid)->toJson()},
                     QStringLiteral("Sesi latihan berhasil diperbarui."));
}

Reply ExamRoutes::createSession(const ApiRequest& request) {
    const MultipartForm form = request.form();
    requireOwnUser(request, form.requireValue(QStringLiteral("user_id")));
    const SubmissionRecord submission =
        ownSubmissionById(request, form.requireValue(QStringLiteral("exam_submission_id")));
    // A session can only be created running; "0" gives 422 before the times are even read.
    if (!requireFlag(form, QStringLiteral("is_running"))) {
        throw ApiError(422, QStringLiteral("A new exam session must be running."));
    }
    const QDateTime start = requireTime(form, QStringLiteral("session_started_at"));
    const QDateTime end = requireTime(form, QStringLiteral("session_finished_at"));
    // An end equal to the start passes; only an end strictly before it gives 422.
    if (end < start) {
        throw ApiError(422, QStringLiteral("Sesi tidak dapat berakhir sebelum dimulai."));
    }
    // Checked after the form is validated, so a bad form on a graded submission gives 422, not
    // 409.
    if (submission.isGraded()) {
        throw ApiError(409, QStringLiteral("Percobaan ini sudah selesai."));
    }
    const SessionRecord session = m_history->openSession(submission.id, start, end);
    return Reply::ok(QJsonArray{session.toJson()}, QStringLiteral("Sesi latihan berhasil dibuat."));
}

Reply ExamRoutes::createSubmission(const ApiRequest& request) {
    const MultipartForm form = request.form();
    const QString userId = form.requireValue(QStringLiteral("user_id"));
    requireOwnUser(request, userId);
    const QString examId = form.requireValue(QStringLiteral("exam_id"));
    if (!m_catalogue.activeExam(examId)) {
        throw ApiError(404, QStringLiteral("Latihan tidak ditemukan."));
    }
    // Only an active exam can be started; the store makes the submission from the user and exam
    // ids alone.
    const SubmissionRecord submission = m_history->createSubmission(userId, examId);
    return Reply::ok(QJsonArray{submission.toJson()},
                     QStringLiteral("Pengerjaan berhasil dibuat."));
}

AttemptRecord ExamRoutes::attemptFromForm(const ApiRequest& request,
                                          const MultipartForm& form) const {
    AttemptRecord attempt;
    attempt.userId = form.requireValue(QStringLiteral("user_id"));
    // The user check comes first, so a form naming another user gives 403 before any submission
    // lookup.
    requireOwnUser(request, attempt.userId);
    const SubmissionRecord submission =
        ownSubmissionById(request, form.requireValue(QStringLiteral("exam_submission_id")));
    if (submission.isGraded()) {
        throw ApiError(409, QStringLiteral("Pengerjaan ini sudah dinilai."));
    }
    // A try's answers end with its time: a late answer (past the end plus a moment for the
    // way over the network) or one for a closed try is refused.
    const QDateTime now = m_context.clock.now();
    bool hasSession = false;
    bool open = false;
    // Only sessions of this submission count, though the lookup goes by its user.
    for (const SessionRecord& session : m_history->sessionsOf(submission.userId)) {
        if (session.submissionId == submission.id) {
            hasSession = true;
            open = open ||
                   (session.running && now <= session.finishedAt.addSecs(kLateAnswerGraceSeconds));
        }
    }
    // A submission with no session at all still takes answers; only one whose sessions are all
    // closed or past their time refuses them.
    if (hasSession && !open) {
        throw ApiError(409, QStringLiteral("Waktu ujian telah habis. Jawaban tidak diterima."));
    }
    attempt.submissionId = submission.id;
    attempt.examId = form.requireValue(QStringLiteral("exam_id"));
    if (attempt.examId != submission.examId) {
        throw ApiError(422, QStringLiteral("Pengerjaan ini milik latihan lain."));
    }
    attempt.questionId = form.requireValue(QStringLiteral("exam_question_id"));
    const std::optional<QJsonObject> question =
        m_catalogue.question(attempt.examId, attempt.questionId);
    if (!question) {
        throw ApiError(422, QStringLiteral("Soal ini bukan bagian dari latihan ini."));
    }
    attempt.selectedOption = form.requireValue(QStringLiteral("selected_option"));
    // An empty option is allowed, for an unanswered question; any other value must be the code of
    // a non-empty option.
    if (!attempt.selectedOption.isEmpty() &&
        !ExamCatalogue::isOptionCodeOf(*question, attempt.selectedOption)) {
        throw ApiError(422, QStringLiteral("The field \"selected_option\" must name an option "
                                           "of the question."));
    }
    attempt.status = form.requireValue(QStringLiteral("attempt_status"));
    if (!kAttemptStatuses.contains(attempt.status)) {
        throw ApiError(422, QStringLiteral("The field \"attempt_status\" must be ANSWERED, "
                                           "UNANSWERED or DOUBTFUL."));
    }
    // The form must still carry "is_correct" as 1 or 0, else 422, but its value plays no part in
    // attempt.correct.
    requireFlag(form, QStringLiteral("is_correct"));
    // Judged here rather than trusted from the client.
    attempt.correct =
        !attempt.selectedOption.isEmpty() &&
        attempt.selectedOption == question->value(QStringLiteral("correct_option")).toString();
    return attempt;
}

Reply ExamRoutes::createAttempt(const ApiRequest& request) {
    const AttemptRecord attempt = attemptFromForm(request, request.form());
    return Reply::ok(QJsonArray{m_history->saveAttempt(attempt).toJson()},
                     QStringLiteral("Jawaban berhasil disimpan."));
}

Reply ExamRoutes::updateAttempt(const ApiRequest& request) {
    const std::optional<AttemptRecord> stored =
        m_history->attemptByUuid(request.parameter(QStringLiteral("attemptUuid")));
    if (!stored || stored->userId != request.requireSession().userId) {
        throw ApiError(404, QStringLiteral("Jawaban tidak ditemukan."));
    }
    // The form goes through the same checks as for a new attempt, including the time window and a
    // graded submission.
    const AttemptRecord attempt = attemptFromForm(request, request.form());
    // The form may change the option and status but must describe the same submission and question
    // as the stored attempt.
    if (attempt.submissionId != stored->submissionId || attempt.questionId != stored->questionId) {
        throw ApiError(422, QStringLiteral("Jawaban ini milik soal lain."));
    }
    return Reply::ok(QJsonArray{m_history->saveAttempt(attempt).toJson()},
                     QStringLiteral("Jawaban berhasil diperbarui."));
}

Reply ExamRoutes::deleteSubmission(const ApiRequest& request) {
    const SubmissionRecord submission =
        ownSubmissionByUuid(request, request.parameter(QStringLiteral("submissionUuid")));
    // Looked up by uuid with ownership checked; the store removes it by its id.
    m_history->removeSubmission(submission.id);
    return Reply::ok(QJsonArray{}, QStringLiteral("Riwayat latihan berhasil dihapus."));
}

} // namespace velora::dev
