#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/exam_session_model.h"
#include "data/models/exam_submission_model.h"
#include "presentation/providers/load_job.h"
#include "presentation/providers/owed_exam_finish.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace velora {

class ExamAnswerOutbox;
class ExamCatalogue;
class ExamContext;
class ExamTry;

// Ends a try on the service: delivers its answers, stops its session and submits it, so that
// the service grades it.
class ExamFinisher : public ChangeNotifier {
    Q_OBJECT
public:
    ExamFinisher(ExamContext& context, ExamCatalogue& catalogue, ExamTry& examTry,
                 ExamAnswerOutbox& outbox, QObject* parent = nullptr);

    // A finish is under way (the try is being closed on the service).
    bool isFinalizing() const { return m_finish.isLoading(); }

    // Delivers the answers, closes the try and submits it; does nothing while a finish runs
    // or once the try is finished. A failure leaves the try open and says why; a finish whose
    // session ended or changed meanwhile files nothing on the try.
    QCoro::Task<void> finish();

    // At quit: waits (at most `limitMs`) for a finish under way; one that has not got through
    // by then stays owed and is run again at the next start.
    QCoro::Task<void> settleBeforeQuit(int limitMs);
    // Runs a finish owed from an earlier run of the program for the signed-in user, if any.
    QCoro::Task<void> finishOwed();

Q_SIGNALS:
    // The finish under way has ended, one way or the other.
    void finishEnded();
    // A finish failed; `text` says why. The try stays open.
    void finishFailed(const QString& text);

private:
    // Stops the session, submits the submission and reloads the submissions. Fails on the
    // first failing step; ends early once the owner of `run` is gone.
    QCoro::Task<void> closeOnService(OwedExamFinish closing, const LoadRun& run);

    ExamContext& m_context;
    ExamCatalogue& m_catalogue;
    ExamTry& m_try;
    ExamAnswerOutbox& m_outbox;
    LoadJob<void> m_finish;
    // A finish owed from an earlier run of the program.
    LoadJob<void> m_owed;
    // The closing under way, kept on disk until it has got through.
    std::optional<OwedExamFinish> m_closing;
    bool m_quitting = false;
};

} // namespace velora
