#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/exam_question_model.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <map>
#include <memory>

namespace velora {

class ExamContext;
class ExamTry;

// Takes the answers and doubt marks of the try to the service: one send per question at a
// time, the newest state of a question sent once the pending reply is in, and a record of what
// the service does not hold yet.
class ExamAnswerOutbox : public ChangeNotifier {
    Q_OBJECT
public:
    // How long a finish or the exam page's closing waits for the answers to reach the service.
    static constexpr int kDeliveryTimeLimitMs = 10000;
    // Rounds of sends a delivery makes at most; each resends what failed in the one before.
    static constexpr int kDeliveryRounds = 3;

    ExamAnswerOutbox(ExamContext& context, ExamTry& examTry, QObject* parent = nullptr);

    // The question's answer or doubt mark changed on this machine.
    void markChanged(const QString& questionId) { m_undelivered.insert(questionId); }
    // Questions whose answer or doubt mark has not reached the service.
    const QSet<QString>& undeliveredQuestionIds() const { return m_undelivered; }
    bool isSending() const { return !m_sends.empty(); }
    // The open try has answers or doubt marks the service does not hold yet, or sends of them
    // are under way; none once the try is finished or the service takes no more answers.
    bool hasAnswersToDeliver() const;
    void setDeliveryTimeLimitMs(int ms) { m_deliveryTimeLimitMs = ms; }
    int deliveryTimeLimitMs() const { return m_deliveryTimeLimitMs; }

    // Sends the state of the question shown, unless it has neither answer nor doubt mark.
    QCoro::Task<void> sendCurrent();
    // Sends every answer and doubt mark the service does not hold yet, waits for the sends
    // under way (at most the delivery time limit, and never past the grace after the end) and
    // sends a failed one again while there is time. True when the service holds them all.
    QCoro::Task<bool> deliver();

    // The plain text answers are compared by: tags and entities become spaces, runs of white
    // space one space, trimmed.
    static QString stripHtml(const QString& html);
    // The option code a selection stands for: the selection itself when it is the code of one
    // of the question's options ("OPTION_k" for a non-empty field k), else "".
    static QString optionCodeFor(const ExamQuestion& question, const QString& selectedOption);

    // Forgets what was owed, for a new try or at sign-out.
    void clear() { m_undelivered = {}; }

Q_SIGNALS:
    // No send is under way any more.
    void sendsSettled();

private:
    QCoro::Task<void> sendQuestion(int index);
    // Sends the current answer of `question` for the try of `submissionId` once and files the
    // reply while `run` is current and that try is the one shown.
    QCoro::Task<void> sendAnswer(ExamQuestionModel question, QString examId, QString submissionId,
                                 const LoadRun& run);
    bool hasSomethingToSend(const QString& questionId) const;

    ExamContext& m_context;
    ExamTry& m_try;
    int m_deliveryTimeLimitMs = kDeliveryTimeLimitMs;
    QSet<QString> m_undelivered;
    // The load of each send under way, by "<submission>/<question>": one at a time for a
    // question, and the keys to send again once it is in.
    std::map<QString, std::unique_ptr<LoadJob<void>>> m_sends;
    QSet<QString> m_sendAgain;
};

} // namespace velora
