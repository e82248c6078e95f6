/*
 * Declares the exam repository, which borrows one ApiClient and answers every exam call with a
 * coroutine. Reads take a user, major or exam id; creates take a request model; updates take a
 * request model plus the record's uuid; and deleteSubmission yields nothing. Every create, update
 * and submit yields a list of models rather than one record.
 */
#pragma once

#include "core/network/api_client.h"
#include "domain/repositories/exam_repository.h"

namespace velora {

// ExamRepository over the shared client of the learning service.
class ExamRepositoryImpl : public ExamRepository {
public:
    explicit ExamRepositoryImpl(ApiClient& client)
        : m_client(client) {}

    QCoro::Task<QList<ExamSessionModel>> getExamSessions() override;
    QCoro::Task<QList<ExamSubmissionModel>> getExamSubmissions(QString userId) override;
    QCoro::Task<QList<ExamModel>> getExams(QString majorId) override;
    QCoro::Task<QList<ExamAttemptModel>> getExamAttempts(QString userId) override;
    QCoro::Task<QList<ExamQuestionModel>> getExamQuestions(QString examId) override;
    QCoro::Task<QList<ExamSubmissionModel>> submitSubmission(QString examSubmissionUuid) override;
    QCoro::Task<QList<ExamSessionModel>> updateExamSession(ExamSessionRequestModel request,
                                                           QString examSessionUuid) override;
    QCoro::Task<QList<ExamSessionModel>>
    createExamSession(ExamSessionRequestModel request) override;
    QCoro::Task<QList<ExamSubmissionModel>>
    createExamSubmission(ExamSubmissionRequestModel request) override;
    QCoro::Task<QList<ExamAttemptModel>> createAttempt(ExamAttemptRequestModel request) override;
    QCoro::Task<QList<ExamAttemptModel>> updateAttempt(ExamAttemptRequestModel request,
                                                       QString examAttemptUuid) override;
    QCoro::Task<> deleteSubmission(QString examSubmissionUuid) override;

private:
    // A borrowed reference: the client must outlive the repository.
    ApiClient& m_client;
};

} // namespace velora
