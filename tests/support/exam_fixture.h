#pragma once

#include "app_state.h"
#include "core/config/app_config.h"
#include "core/network/api_client.h"
#include "core/storage/data_folder.h"
#include "core/storage/preferences.h"
#include "core/ui/app_scope.h"
#include "dev_service.h"
#include "platform/device_info.h"
#include "platform/secure_store_in_memory.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/exam_provider.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/fault_proxy.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace velora::test {

// The development service in-process and the real state objects in front of it, without a
// window: what the exam state object's tests run against. The demo student (user 1, major 1)
// has a passed try at exam 2 and a failed one at exam 1.
class ExamServiceFixture {
public:
    static inline const QString kPassword = QStringLiteral("rahasia123");
    static inline const QString kStudent = QStringLiteral("mahasiswa@velora.id");

    // Behind a fault proxy (`proxy`) when `behindProxy`; a reply that does not come within
    // `receiveTimeout` fails.
    explicit ExamServiceFixture(bool behindProxy = false, std::chrono::milliseconds receiveTimeout =
                                                              ApiClientOptions{}.receiveTimeout) {
        DataFolder::setOverride(m_dataDir.path());
        Preferences::reset();
        DeviceInfo::setSource([] { return DeviceInfo{"PC-EXAM", "Linux"}; });
        service = std::make_unique<dev::DevService>();
        if (!service->start()) {
            qFatal("the development service did not start: %s", qPrintable(service->errorString()));
        }
        AppConfig config{service->baseUrl(), service->apiKey(), service->storageUrl(),
                         service->ipEchoUrl()};
        if (behindProxy) {
            proxy = std::make_unique<FaultProxy>();
            if (!proxy->start(*service)) {
                qFatal("the fault proxy cannot listen");
            }
            config = proxy->config(*service);
        }
        AppConfig::install(config);
        ApiClientOptions options{config.baseUrl, config.apiKey};
        options.receiveTimeout = receiveTimeout;
        ApiClient::install(std::make_unique<ApiClient>(options));
        scope = std::make_unique<AppScope>(createStateHost(m_store));
        navigatorKey().attach(&scope->navigator());
    }

    ~ExamServiceFixture() {
        // Loads still under way end before the state objects go.
        (void)waitClientQuiet(
            [this] { return !scope->state().isCreated<ExamProvider>() || !exams().isLoading(); });
        navigatorKey().attach(nullptr);
        scope.reset();
        proxy.reset();
        service.reset();
        DeviceInfo::setSource({});
        Preferences::reset();
        DataFolder::setOverride(QString());
    }

    AuthProvider& auth() { return scope->state().read<AuthProvider>(); }
    ExamProvider& exams() { return scope->state().read<ExamProvider>(); }
    ExamRepository& repository() { return scope->state().read<ExamRepository>(); }

    // Signs the demo student in and waits for the three exam lists.
    bool signIn() {
        awaitTask(auth().getDeviceId());
        awaitTask(auth().getIPAddress());
        if (!awaitTask(auth().signInWithEmail(kStudent, kPassword))) {
            return false;
        }
        // The exams arrive first; the submissions and sessions may still be on their way then.
        return QTest::qWaitFor(
            [this] {
                return exams().exams().size() == 2 && exams().submissions().size() >= 2 &&
                       exams().sessions().size() >= 2 && !exams().isLoading();
            },
            30000);
    }

    ExamModel exam(const QString& examId) {
        for (const ExamModel& exam : exams().exams()) {
            if (exam.examId == examId) {
                return exam;
            }
        }
        qFatal("exam %s not loaded", qPrintable(examId));
    }

    std::unique_ptr<dev::DevService> service;
    std::unique_ptr<FaultProxy> proxy;
    std::unique_ptr<AppScope> scope;

private:
    QTemporaryDir m_dataDir;
    InMemorySecureStore m_store;
};

} // namespace velora::test
