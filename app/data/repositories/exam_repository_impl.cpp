/*
 * Loads exam sessions, submissions, attempts, exams and questions from the learning service. Each
 * method builds a path, awaits one ApiClient call and reads the reply's "data" with readDataList.
 * No method here catches TransportFailure, so transport errors reach the caller unchanged,
 * alongside RecordReadError for unreadable data and AppException from pathSegment. Writes send the
 * request model's form fields: creates by POST, and updates by PUT to a path ending in the
 * record's uuid.
 */
#include "data/repositories/exam_repository_impl.h"

#include "core/network/reply_log.h"
#include "data/repositories/data_list.h"
#include "data/repositories/path_segment.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

namespace velora {

namespace {

// Record names passed to readDataList. Each is shared by every method that reads the same kind of
// record, so their error messages name it the same way.
const QString kSessionRecords = QStringLiteral("sesi ujian");
const QString kSubmissionRecords = QStringLiteral("submission ujian");
const QString kAttemptRecords = QStringLiteral("jawaban ujian");

} // namespace

QCoro::Task<QList<ExamSessionModel>> ExamRepositoryImpl::getExamSessions() {
    const ApiReply reply = co_await m_client.get(QStringLiteral("/exam-session/getAll"));
    co_return readDataList<ExamSessionModel>(reply.body, kSessionRecords);
}

QCoro::Task<QList<ExamSubmissionModel>> ExamRepositoryImpl::getExamSubmissions(QString userId) {
    const QString path = QStringLiteral("/exam-submission/findByUserId/") + pathSegment(userId);
    const ApiReply reply = co_await m_client.get(path);
    co_return readDataList<ExamSubmissionModel>(reply.body, kSubmissionRecords);
}

QCoro::Task<QList<ExamModel>> ExamRepositoryImpl::getExams(QString majorId) {
    const QString path = QStringLiteral("/exam/findByMajorId/") + pathSegment(majorId);
    const ApiReply reply = co_await m_client.get(path);
    // Only getExams logs its raw reply body, and it does so before reading it, so the body is
    // written even when reading then fails.
    ReplyLog::write(QStringLiteral("[ExamRepository] getExams response"), reply.body);
    co_return readDataList<ExamModel>(reply.body, QStringLiteral("ujian"));
}

QCoro::Task<QList<ExamAttemptModel>> ExamRepositoryImpl::getExamAttempts(QString userId) {
    const QString path = QStringLiteral("/exam-attempt/findByUserId/") + pathSegment(userId);
    const ApiReply reply = co_await m_client.get(path);
    co_return readDataList<ExamAttemptModel>(reply.body, kAttemptRecords);
}

QCoro::Task<QList<ExamQuestionModel>> ExamRepositoryImpl::getExamQuestions(QString examId) {
    const QString path = QStringLiteral("/exam-question/findByExamId/") + pathSegment(examId);
    const ApiReply reply = co_await m_client.get(path);
    co_return readDataList<ExamQuestionModel>(reply.body, QStringLiteral("soal ujian"));
}

QCoro::Task<QList<ExamSubmissionModel>>
ExamRepositoryImpl::submitSubmission(QString examSubmissionUuid) {
    const QString path =
        QStringLiteral("/exam-submission/submitSubmission/") + pathSegment(examSubmissionUuid);
    // The uuid in the path alone picks the submission, and the reply is read as a list of
    // submissions like the other submission calls.
    const ApiReply reply = co_await m_client.post(path);
    co_return readDataList<ExamSubmissionModel>(reply.body, kSubmissionRecords);
}

QCoro::Task<QList<ExamSessionModel>>
ExamRepositoryImpl::updateExamSession(ExamSessionRequestModel request, QString examSessionUuid) {
    const QString path = QStringLiteral("/exam-session/update/") + pathSegment(examSessionUuid);
    // The uuid goes in the path and the changed fields go as form data. The reply's "data" is read
    // as a list, so a single updated record comes back as a list of one.
    const ApiReply reply = co_await m_client.putForm(path, request.toFormData());
    co_return readDataList<ExamSessionModel>(reply.body, kSessionRecords);
}

QCoro::Task<QList<ExamSessionModel>>
ExamRepositoryImpl::createExamSession(ExamSessionRequestModel request) {
    const ApiReply reply =
        co_await m_client.postForm(QStringLiteral("/exam-session/create"), request.toFormData());
    co_return readDataList<ExamSessionModel>(reply.body, kSessionRecords);
}

QCoro::Task<QList<ExamSubmissionModel>>
ExamRepositoryImpl::createExamSubmission(ExamSubmissionRequestModel request) {
    const ApiReply reply =
        co_await m_client.postForm(QStringLiteral("/exam-submission/create"), request.toFormData());
    co_return readDataList<ExamSubmissionModel>(reply.body, kSubmissionRecords);
}

QCoro::Task<QList<ExamAttemptModel>>
ExamRepositoryImpl::createAttempt(ExamAttemptRequestModel request) {
    const ApiReply reply =
        co_await m_client.postForm(QStringLiteral("/exam-attempt/create"), request.toFormData());
    co_return readDataList<ExamAttemptModel>(reply.body, kAttemptRecords);
}

QCoro::Task<QList<ExamAttemptModel>>
ExamRepositoryImpl::updateAttempt(ExamAttemptRequestModel request, QString examAttemptUuid) {
    const QString path = QStringLiteral("/exam-attempt/update/") + pathSegment(examAttemptUuid);
    const ApiReply reply = co_await m_client.putForm(path, request.toFormData());
    co_return readDataList<ExamAttemptModel>(reply.body, kAttemptRecords);
}

QCoro::Task<> ExamRepositoryImpl::deleteSubmission(QString examSubmissionUuid) {
    const QString path =
        QStringLiteral("/exam-submission/delete/") + pathSegment(examSubmissionUuid);
    // The reply is awaited but not read, so only a failure of the call itself reaches the caller.
    co_await m_client.deleteResource(path);
}

} // namespace velora
