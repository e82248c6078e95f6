#pragma once

#include "data/models/exam_attempt_model.h"
#include "data/models/exam_attempt_request_model.h"
#include "data/models/exam_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/exam_session_model.h"
#include "data/models/exam_session_request_model.h"
#include "data/models/exam_submission_model.h"
#include "data/models/exam_submission_request_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace velora {

// The exam requests of the learning service. No failure is mapped: the shared client's
// TransportFailure arrives unchanged, and a reply that cannot be read fails with its reader's
// error (RecordReadError). Every list is the reply's "data" (one record counts as a list of one).
class ExamRepository {
public:
    virtual ~ExamRepository() = default;

    // Every session the service returns.
    virtual QCoro::Task<QList<ExamSessionModel>> getExamSessions() = 0;
    virtual QCoro::Task<QList<ExamSubmissionModel>> getExamSubmissions(QString userId) = 0;
    virtual QCoro::Task<QList<ExamModel>> getExams(QString majorId) = 0;
    // All the user's answers, of every submission.
    virtual QCoro::Task<QList<ExamAttemptModel>> getExamAttempts(QString userId) = 0;
    // In the order of the exam.
    virtual QCoro::Task<QList<ExamQuestionModel>> getExamQuestions(QString examId) = 0;
    // The service scores and grades the submission.
    virtual QCoro::Task<QList<ExamSubmissionModel>>
    submitSubmission(QString examSubmissionUuid) = 0;
    virtual QCoro::Task<QList<ExamSessionModel>> updateExamSession(ExamSessionRequestModel request,
                                                                   QString examSessionUuid) = 0;
    virtual QCoro::Task<QList<ExamSessionModel>>
    createExamSession(ExamSessionRequestModel request) = 0;
    virtual QCoro::Task<QList<ExamSubmissionModel>>
    createExamSubmission(ExamSubmissionRequestModel request) = 0;
    virtual QCoro::Task<QList<ExamAttemptModel>> createAttempt(ExamAttemptRequestModel request) = 0;
    virtual QCoro::Task<QList<ExamAttemptModel>> updateAttempt(ExamAttemptRequestModel request,
                                                               QString examAttemptUuid) = 0;
    // The reply is not read.
    virtual QCoro::Task<> deleteSubmission(QString examSubmissionUuid) = 0;
};

} // namespace velora
