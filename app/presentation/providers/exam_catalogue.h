#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/exam_model.h"
#include "data/models/exam_session_model.h"
#include "data/models/exam_submission_model.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace velora {

class ExamContext;

// The student's exam lists: the exams of the major, the submissions and the sessions, each
// with its own load. A failed reload keeps the rows it had; its failure stays in its load
// until that load succeeds.
class ExamCatalogue : public ChangeNotifier {
    Q_OBJECT
public:
    enum class List { Exams, Submissions, Sessions };
    static constexpr List kLists[] = {List::Exams, List::Submissions, List::Sessions};

    explicit ExamCatalogue(ExamContext& context, QObject* parent = nullptr);

    const QList<ExamModel>& exams() const { return m_exams.value(); }
    const QList<ExamSubmissionModel>& submissions() const { return m_submissions.value(); }
    const QList<ExamSessionModel>& sessions() const { return m_sessions.value(); }
    const LoadState& examsLoad() const { return m_exams.state(); }
    const LoadState& submissionsLoad() const { return m_submissions.state(); }
    const LoadState& sessionsLoad() const { return m_sessions.state(); }
    const LoadState& load(List list) const;
    // The newest failure of a list whose last load failed; none once every list has loaded.
    // Kept across `reset` (the text of the session that ended stays until the next load).
    const std::optional<QString>& errorMessage() const;
    bool isLoading() const;

    // The three lists of the signed-in user together; nothing without a major.
    QCoro::Task<void> fetchAll();
    QCoro::Task<void> fetchExams(QString majorId);
    QCoro::Task<void> fetchSubmissions(QString userId);
    QCoro::Task<void> fetchSessions();
    // Loads that one list again for the signed-in user (a page's "Coba Lagi").
    QCoro::Task<void> reload(List list);
    // Reads the submissions and the sessions for `start`, outside the lists' own loads; fails
    // with the text of a list that could not be read, so that a running try is never guessed
    // from a list that is missing. The rows are filed only while `start` is current.
    QCoro::Task<void> readTries(QString userId, const LoadRun& start);

    // Deletes a past try and reloads the lists (also after a failure: the try may be gone all
    // the same). Completes with the sentence that says why the delete failed.
    QCoro::Task<std::optional<QString>> deleteSubmission(QString examSubmissionUuid);

    // The exams with a running session (also one whose end has passed), in the order of exams.
    QList<ExamModel> inProgressExams() const;
    // The exam's newest submission.
    std::optional<ExamSubmissionModel> newestSubmission(const QString& examId) const;
    // The first running session of the submission.
    std::optional<ExamSessionModel> runningSession(const QString& examSubmissionId) const;
    bool hasAnySession(const QString& examSubmissionId) const;

    // Empties the lists and forgets the loads' outcomes, at sign-out; does not notify. False
    // when there was nothing to forget.
    bool reset();

private:
    template <typename Row> using Request = std::function<QCoro::Task<QList<Row>>()>;

    QCoro::Task<void> fetch(List list, const QString& majorId);
    template <typename Row>
    QCoro::Task<void> fetchList(List list, LoadJob<QList<Row>>& job, Request<Row> request);
    template <typename Row>
    QCoro::Task<std::optional<QString>> readList(List list, LoadJob<QList<Row>>& job,
                                                 QCoro::Task<QList<Row>> reply,
                                                 const LoadRun& start);

    ExamContext& m_context;
    LoadJob<QList<ExamModel>> m_exams;
    LoadJob<QList<ExamSubmissionModel>> m_submissions;
    LoadJob<QList<ExamSessionModel>> m_sessions;
    LoadJob<void> m_delete;
    // The list whose failure landed last: its text is the one said.
    std::optional<List> m_newestFailure;
    std::optional<QString> m_textOfEndedSession;
};

} // namespace velora
