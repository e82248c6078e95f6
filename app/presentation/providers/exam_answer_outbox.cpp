#include "presentation/providers/exam_answer_outbox.h"

#include "core/async/fire_and_forget.h"
#include "core/async/signal_wait.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/models/exam_attempt_request_model.h"
#include "domain/entities/attempt_status.h"
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/exam_context.h"
#include "presentation/providers/exam_try.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <exception>

namespace velora {

namespace {

QString sendKey(const QString& submissionId, const QString& questionId) {
    return submissionId + QLatin1Char('/') + questionId;
}

} // namespace

ExamAnswerOutbox::ExamAnswerOutbox(ExamContext& context, ExamTry& examTry, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_try(examTry) {}

QString ExamAnswerOutbox::stripHtml(const QString& html) {
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|&[^;]+;"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QString text = html;
    text.replace(markup, QStringLiteral(" "));
    text.replace(spaces, QStringLiteral(" "));
    return text.trimmed();
}

QString ExamAnswerOutbox::optionCodeFor(const ExamQuestion& question,
                                        const QString& selectedOption) {
    // Answers name their option by code; a text is never matched against the options, since
    // options may read alike once their markup is gone.
    for (const ExamQuestionOption& option : question.listedOptions()) {
        if (option.code == selectedOption) {
            return option.code;
        }
    }
    return {};
}

bool ExamAnswerOutbox::hasSomethingToSend(const QString& questionId) const {
    // A doubt mark alone is sent too, so that a continued try shows it again.
    return m_try.answers().contains(questionId) || m_try.isDoubtful(questionId) ||
           m_undelivered.contains(questionId);
}

bool ExamAnswerOutbox::hasAnswersToDeliver() const {
    return m_try.submission() && !m_try.isFinished() && m_try.acceptsAnswers() &&
           (!m_undelivered.isEmpty() || isSending());
}

QCoro::Task<void> ExamAnswerOutbox::sendCurrent() {
    const int index = m_try.currentIndex();
    if (index >= m_try.questions().size() || !m_try.submission()) {
        qCInfo(lcExams).noquote() << QStringLiteral(
            "❌ Peringatan: Tidak bisa submit, _activeSubmission atau index tidak valid.");
        co_return;
    }
    if (!hasSomethingToSend(m_try.questions().at(index).examQuestionId)) {
        qCInfo(lcExams).noquote() << QStringLiteral("⏩ Melewati pengiriman untuk soal %1 karena "
                                                    "belum dijawab.")
                                         .arg(index + 1);
        co_return;
    }
    co_await sendQuestion(index);
}

QCoro::Task<void> ExamAnswerOutbox::sendQuestion(int index) {
    if (index < 0 || index >= m_try.questions().size() || !m_try.submission()) {
        co_return;
    }
    const ExamQuestionModel question = m_try.questions().at(index);
    const QString submissionId = m_try.submission()->examSubmissionId;
    const QString examId = m_try.exam() ? m_try.exam()->examId : m_try.submission()->examId;
    const QString key = sendKey(submissionId, question.examQuestionId);
    if (m_sends.contains(key)) {
        // Without its reply the answer has no attempt uuid yet; a second create would store a
        // second attempt for the question.
        m_sendAgain.insert(key);
        co_return;
    }
    LoadJob<void>& send =
        *m_sends.emplace(key, std::make_unique<LoadJob<void>>(*this, &m_context.client()))
             .first->second;
    LoadRun run = send.begin();
    bool again = true;
    while (again) {
        QCoro::Task<void> sent = sendAnswer(question, examId, submissionId, run);
        co_await std::move(sent);
        if (run.isOrphaned()) {
            co_return;
        }
        again = m_sendAgain.remove(key) && m_try.isCurrentTry(submissionId);
    }
    // What got through is in m_undelivered; the send's load goes with it.
    send.abandon(run);
    m_sends.erase(key);
    if (m_sends.empty()) {
        Q_EMIT sendsSettled();
    }
}

QCoro::Task<void> ExamAnswerOutbox::sendAnswer(ExamQuestionModel question, QString examId,
                                               QString submissionId, const LoadRun& run) {
    const QString questionId = question.examQuestionId;
    if (!m_try.isCurrentTry(submissionId) || !hasSomethingToSend(questionId)) {
        co_return;
    }
    if (!m_try.acceptsAnswers()) {
        // The service refuses it now; an answer still owed stays owed.
        qCInfo(lcExams).noquote() << "The exam time is over; the answer to question" << questionId
                                  << "is not sent.";
        co_return;
    }
    const QHash<QString, ExamAttemptModel>& answers = m_try.answers();
    const std::optional<ExamAttemptModel> sent =
        answers.contains(questionId) ? std::optional(answers.value(questionId)) : std::nullopt;
    const bool sentDoubt = m_try.isDoubtful(questionId);
    const QString code = optionCodeFor(question, sent ? sent->selectedOption : QString());
    // Nothing chosen is never correct, also when the question names no correct option.
    const bool isCorrect = !code.isEmpty() && code == stripHtml(question.correctOption);
    qCInfo(lcExams).noquote() << (isCorrect ? QStringLiteral("true") : QStringLiteral("false"));
    AttemptStatus status = AttemptStatus::UNANSWERED;
    if (sentDoubt) {
        status = AttemptStatus::DOUBTFUL;
    } else if (!code.isEmpty()) {
        status = AttemptStatus::ANSWERED;
    }
    const QString attemptUuid = sent ? sent->examAttemptUuid : QString();
    const bool update = !attemptUuid.isEmpty();
    try {
        ExamAttemptRequestModel form;
        form.userId = m_context.requireUserId();
        form.examId = examId;
        form.examQuestionId = questionId;
        form.examSubmissionId = submissionId;
        form.isCorrect = isCorrect;
        form.selectedOption = code;
        form.attemptStatus = status;
        QCoro::Task<QList<ExamAttemptModel>> reply =
            update ? m_context.repository().updateAttempt(form, attemptUuid)
                   : m_context.repository().createAttempt(form);
        const QList<ExamAttemptModel> stored = co_await std::move(reply);
        // The client ends its requests when it goes, which may be after this object has gone.
        if (run.isOrphaned()) {
            co_return;
        }
        const int n = m_try.currentIndex() + 1;
        qCInfo(lcExams).noquote() << (update
                                          ? QStringLiteral("✅ Jawaban soal %1 berhasil DIUPDATE.")
                                          : QStringLiteral("✅ Jawaban soal %1 berhasil DIKIRIM."))
                                         .arg(n);
        // A reply of an earlier try or session must not land in the answers of the current one.
        if (run.isStale() || !m_try.isCurrentTry(submissionId)) {
            co_return;
        }
        const auto current = m_try.answers().find(questionId);
        const bool unchanged =
            (current == m_try.answers().end() ? !sent : (sent && *current == *sent)) &&
            m_try.isDoubtful(questionId) == sentDoubt;
        if (!stored.isEmpty()) {
            m_try.fileStoredAnswer(questionId, sent, stored.first());
        }
        if (unchanged) {
            m_undelivered.remove(questionId);
        }
    } catch (const std::exception& error) {
        if (run.isOrphaned()) {
            co_return;
        }
        m_undelivered.insert(questionId);
        qCInfo(lcExams).noquote() << QStringLiteral("❌ Gagal mengirim/update jawaban soal %1: ")
                                             .arg(m_try.currentIndex() + 1) +
                                         textFormOf(error);
    }
}

QCoro::Task<bool> ExamAnswerOutbox::deliver() {
    if (!m_try.submission()) {
        co_return true;
    }
    QElapsedTimer waited;
    waited.start();
    // The question on screen first, then every other one the service does not hold; a send
    // that fails is sent again in the next round, while there is time and the service still
    // takes answers (answers chosen before the end go out within the grace after it).
    for (int round = 0; round < kDeliveryRounds && !m_undelivered.isEmpty() &&
                        m_try.acceptsAnswers() && waited.elapsed() < m_deliveryTimeLimitMs;
         ++round) {
        QList<int> toSend;
        const QString submissionId = m_try.submission()->examSubmissionId;
        const QList<ExamQuestionModel>& questions = m_try.questions();
        for (int index = 0; index < questions.size(); ++index) {
            const QString questionId = questions.at(index).examQuestionId;
            if (m_undelivered.contains(questionId) &&
                !m_sends.contains(sendKey(submissionId, questionId))) {
                toSend.append(index);
            }
        }
        if (toSend.removeOne(m_try.currentIndex())) {
            toSend.prepend(m_try.currentIndex());
        }
        for (int index : toSend) {
            fireAndForget(sendQuestion(index));
        }
        while (isSending() && waited.elapsed() < m_deliveryTimeLimitMs) {
            const auto left = std::chrono::milliseconds(m_deliveryTimeLimitMs - waited.elapsed());
            // False once this object has gone: nothing of it may be touched then.
            if (!co_await awaitSignalWithin(this, &ExamAnswerOutbox::sendsSettled, left)) {
                co_return false;
            }
        }
        if (isSending()) {
            break; // out of time: a reply still missing counts as not delivered
        }
    }
    if (!m_undelivered.isEmpty()) {
        qCInfo(lcExams) << m_undelivered.size() << "answers have not reached the service.";
    }
    co_return m_undelivered.isEmpty() && !isSending();
}

} // namespace velora
