#pragma once

#include "data/models/exam_model.h"
#include "data/models/exam_session_model.h"
#include "data/models/exam_submission_model.h"
#include "presentation/providers/load_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace velora {

class ExamContext;

// The student's exam lists: the exams of the major, the submissions and the sessions, each
// with its own load. A failed reload keeps the rows it had; its failure stays in its load
// until that load succeeds.
class ExamCatalogue : public QObject {
    Q_OBJECT
public:
    enum class List { Exams, Submissions, Sessions };
    static constexpr List kLists[] = {List::Exams, List::Submissions, List::Sessions};

    explicit ExamCatalogue(ExamContext& context, QObject* parent = nullptr);

    const QList<ExamModel>& exams() const { return m_exams; }
    const QList<ExamSubmissionModel>& submissions() const { return m_submissions; }
    const QList<ExamSessionModel>& sessions() const { return m_sessions; }
    const LoadState& examsLoad() const { return m_examsLoad; }
    const LoadState& submissionsLoad() const { return m_submissionsLoad; }
    const LoadState& sessionsLoad() const { return m_sessionsLoad; }
    const LoadState& load(List list) const;
    // The newest failure of a list whose last load failed; none once every list has loaded.
    // Kept across `reset` (the text of the session that ended stays until the next load).
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool isLoading() const;

    // The three lists of the signed-in user together; nothing without a major.
    QCoro::Task<void> fetchAll();
    QCoro::Task<void> fetchExams(QString majorId);
    QCoro::Task<void> fetchSubmissions(QString userId);
    QCoro::Task<void> fetchSessions();
    // Loads that one list again for the signed-in user (a page's "Coba Lagi").
    QCoro::Task<void> reload(List list);
    // Reads the submissions and the sessions for a start; fails with the text of a list that
    // could not be read, so that a running try is never guessed from a list that is missing.
    QCoro::Task<void> readTries(QString userId);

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

    // Empties the lists and forgets the loads' outcomes, at sign-out; does not notify.
    void reset();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<std::optional<QString>> loadSubmissions(QString userId);
    QCoro::Task<std::optional<QString>> loadSessions();
    // Files the end of one list's load in `load` and in `errorMessage`.
    void endLoad(LoadState& load, const std::optional<QString>& failure, bool stale);

    ExamContext& m_context;
    QList<ExamModel> m_exams;
    QList<ExamSubmissionModel> m_submissions;
    QList<ExamSessionModel> m_sessions;
    LoadState m_examsLoad;
    LoadState m_submissionsLoad;
    LoadState m_sessionsLoad;
    LoadState m_deleteLoad;
    std::optional<QString> m_errorMessage;
};

} // namespace velora
