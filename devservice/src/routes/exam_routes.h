#pragma once

#include "routes/exams/exam_catalogue.h"
#include "routes/exams/exam_history_store.h"
#include "routes/route_module.h"

#include <memory>

namespace velora::dev {

class ApiRequest;
class MultipartForm;
class Reply;
struct ServiceContext;

// The exams of a major with their questions, and each user's tries: submissions (scored and
// graded on submit), exam sessions and attempts. Every endpoint needs a bearer token, and a
// user reaches only their own tries.
//
// Grading: the score is the number of correct attempts; a submission passes ("PASS") when at
// least kPassPercent per cent of the exam's questions are answered correctly, else "FAIL".
// Answers are taken only while the try's session runs and its end has not passed.
class ExamRoutes final : public RouteModule {
public:
    static constexpr int kPassPercent = 60;
    // How long after a session's end an answer still on its way is taken.
    static constexpr int kLateAnswerGraceSeconds = 5;

    explicit ExamRoutes(ServiceContext& context);

    bool load(QString* error) override;
    void registerRoutes(Router& router) override;

private:
    Reply sessions(const ApiRequest& request) const;
    Reply submissions(const ApiRequest& request) const;
    Reply exams(const ApiRequest& request) const;
    Reply attempts(const ApiRequest& request) const;
    Reply questions(const ApiRequest& request) const;
    Reply submitSubmission(const ApiRequest& request);
    Reply updateSession(const ApiRequest& request);
    Reply createSession(const ApiRequest& request);
    Reply createSubmission(const ApiRequest& request);
    Reply createAttempt(const ApiRequest& request);
    Reply updateAttempt(const ApiRequest& request);
    Reply deleteSubmission(const ApiRequest& request);

    // The bearer's own submission; 404 for an unknown one or another user's.
    SubmissionRecord ownSubmissionById(const ApiRequest& request, const QString& id) const;
    SubmissionRecord ownSubmissionByUuid(const ApiRequest& request, const QString& uuid) const;
    // The answer a form describes, checked against the bearer's submission and the exam.
    AttemptRecord attemptFromForm(const ApiRequest& request, const MultipartForm& form) const;
    void grade(SubmissionRecord submission);

    ServiceContext& m_context;
    ExamCatalogue m_catalogue;
    std::unique_ptr<ExamHistoryStore> m_history;
};

} // namespace velora::dev
