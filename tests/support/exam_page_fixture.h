#pragma once

#include "core/routes/app_routes.h"
#include "dev_service.h"
#include "domain/repositories/exam_repository.h"
#include "features/exam/cbt/views/cbt_view.h"
#include "platform/device_info.h"
#include "presentation/providers/exam_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/fault_proxy.h"
#include "support/manual_exam_clock.h"

#include <QTest>
#include <memory>

namespace velora::test {

// The development service in-process and the real application root signed in as the demo
// student, on a plain page from which the exam page is opened as the exam card opens it.
class ExamPageFixture {
public:
    // `dataDir` replaces the demo data when given; with `throughProxy` the client reaches the
    // service through `proxy`, whose rules the test sets.
    bool open(QSize windowSize = QSize(1280, 800), const QString& dataDir = QString(),
              bool throughProxy = false) {
        DeviceInfo::setSource([] { return DeviceInfo{"PC-EXAM", "Linux"}; });
        service = std::make_unique<dev::DevService>();
        if (!dataDir.isEmpty()) {
            service->setDataDir(dataDir);
        }
        if (!service->start()) {
            return false;
        }
        AppConfig config{service->baseUrl(), service->apiKey(), service->storageUrl(),
                         service->ipEchoUrl()};
        if (throughProxy) {
            proxy = std::make_unique<FaultProxy>();
            if (!proxy->start(*service)) {
                return false;
            }
            config = proxy->config(*service);
        }
        harness = std::make_unique<AppHarness>(config, windowSize);
        AuthProvider& auth = harness->auth();
        awaitTask(auth.getDeviceId());
        awaitTask(auth.getIPAddress());
        if (!awaitTask(auth.signInWithEmail(QStringLiteral("mahasiswa@velora.id"),
                                            QStringLiteral("rahasia123")))) {
            return false;
        }
        harness->navigator().push(new QWidget, RouteSettings{QStringLiteral("/home"), {}});
        // The exam's clock stands still until a test moves it.
        clock = std::make_unique<ManualExamClock>(QDateTime::currentDateTimeUtc());
        exams().setClock(clock.get());
        return QTest::qWaitFor(
            [this] {
                return exams().exams().size() >= 2 && exams().submissions().size() >= 2 &&
                       exams().sessions().size() >= 2 && !exams().isLoading();
            },
            30000);
    }

    void close() {
        if (harness) {
            exams().setClock(nullptr);
        }
        harness.reset();
        clock.reset();
        proxy.reset();
        service.reset();
        DeviceInfo::setSource({});
    }

    ExamProvider& exams() { return harness->state().read<ExamProvider>(); }
    ExamRepository& repository() { return harness->state().read<ExamRepository>(); }

    ExamModel exam(const QString& examId) {
        for (const ExamModel& exam : exams().exams()) {
            if (exam.examId == examId) {
                return exam;
            }
        }
        qFatal("exam %s not loaded", qPrintable(examId));
    }

    // Opens "/exam/cbt" with {"exam": exam} and answers the page.
    CbtView* openExam(const ExamModel& exam) {
        harness->navigator().pushNamed(AppRoutes::examCbt,
                                       AppRoutes::ArgumentMap{{QStringLiteral("exam"), exam}});
        return qobject_cast<CbtView*>(harness->navigator().topPage());
    }

    // A running try of the student at exam 1 made on the service, ending `secondsLeft` from now.
    void tryOnService(int secondsLeft) {
        ExamSubmissionRequestModel submission;
        submission.userId = QStringLiteral("1");
        submission.examId = QStringLiteral("1");
        const ExamSubmissionModel created =
            awaitTask(repository().createExamSubmission(submission)).first();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        ExamSessionRequestModel session;
        session.userId = QStringLiteral("1");
        session.examSubmissionId = created.examSubmissionId;
        session.isRunning = QStringLiteral("1");
        session.sessionStartedAt = now.addSecs(-1800);
        session.sessionFinishedAt = now.addSecs(secondsLeft);
        awaitTask(repository().createExamSession(session));
    }

    // The session of the try on screen, as the service holds it.
    std::optional<ExamSessionModel> sessionOnService() {
        for (const ExamSessionModel& session : awaitTask(repository().getExamSessions())) {
            if (exams().activeSession() &&
                session.examSessionUuid == exams().activeSession()->examSessionUuid) {
                return session;
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<dev::DevService> service;
    std::unique_ptr<FaultProxy> proxy;
    std::unique_ptr<AppHarness> harness;
    std::unique_ptr<ManualExamClock> clock;
};

} // namespace velora::test
