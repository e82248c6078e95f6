#pragma once

#include "core/storage/preferences.h"
#include "dev_service.h"
#include "features/auth/sign_in/views/email_sign_in_view.h"
#include "features/auth/sign_in/views/sign_in_view.h"
#include "features/auth/views/auth_view.h"
#include "support/app_harness.h"
#include "support/fault_proxy.h"
#include "support/screenshot.h"
#include "support/settled.h"

#include <QTest>
#include <functional>
#include <memory>

namespace velora::test {

// The development service in-process on loopback and the real application root in front of it,
// started past the onboarding so that the splash opens the authentication page signed out.
class SignInFixture {
public:
    static inline const QString kPassword = QStringLiteral("rahasia123");
    static inline const QString kCompleteUser = QStringLiteral("mahasiswa@velora.id");
    static inline const QString kUserWithoutMajor = QStringLiteral("tanpajurusan@velora.id");
    static inline const QString kUnverifiedUser = QStringLiteral("belumverifikasi@velora.id");

    // Starts the service; false (with the reason in `error`) when it cannot listen.
    bool startService(QString* error) {
        service = std::make_unique<dev::DevService>();
        if (!service->start()) {
            *error = service->errorString();
            return false;
        }
        return true;
    }

    // Starts the service with `faults` in front of it: the client then talks to the proxy.
    bool startServiceBehind(FaultProxy& faults, QString* error) {
        if (!startService(error)) {
            return false;
        }
        if (!faults.start(*service)) {
            *error = QStringLiteral("the fault proxy cannot listen");
            return false;
        }
        proxy = &faults;
        return true;
    }

    // Through `proxy` when a test has set one.
    AppConfig config() const {
        if (proxy) {
            return proxy->config(*service);
        }
        return {service->baseUrl(), service->apiKey(), service->storageUrl(), service->ipEchoUrl()};
    }

    // A fresh root over fresh stores, at "/auth" once the splash has routed.
    // `beforeStart` runs on the new stores before the splash starts.
    bool openSignInPage(const std::function<void()>& beforeStart = {}) {
        harness = std::make_unique<AppHarness>(config(), windowSize);
        Preferences::instance().setBool(QStringLiteral("isOnboarding"), true);
        if (beforeStart) {
            beforeStart();
        }
        harness->start();
        return QTest::qWaitFor([this] { return emailForm() && emailForm()->isVisible(); }, 30000);
    }

    void close() { harness.reset(); }

    // A picture of the whole window once it has settled, for the screenshot tours; false when
    // it could not be saved or is not of the window's size.
    bool saveWindowScreenshot(const QString& name) const {
        QWidget* window = harness->window();
        if (!waitSettled(window)) {
            return false;
        }
        const QString path = saveScreenshot(window, name);
        return !path.isEmpty() && QImage(path).size() == window->size();
    }

    AuthView* authView() const { return qobject_cast<AuthView*>(harness->top()); }

    SignInView* signInTab() const {
        AuthView* auth = authView();
        if (!auth || !auth->tabView()) {
            return nullptr;
        }
        return qobject_cast<SignInView*>(auth->tabView()->page(0));
    }

    // The e-mail form on screen with its fields (not the spinner); null otherwise.
    EmailSignInView* emailForm() const {
        SignInView* tab = signInTab();
        auto* form = tab ? qobject_cast<EmailSignInView*>(tab->currentView()) : nullptr;
        return form && !form->isShowingSpinner() ? form : nullptr;
    }

    std::unique_ptr<dev::DevService> service;
    FaultProxy* proxy = nullptr;
    std::unique_ptr<AppHarness> harness;
    // The size of the window the next `openSignInPage` builds.
    QSize windowSize{1280, 800};
};

} // namespace velora::test
