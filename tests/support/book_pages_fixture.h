#pragma once

#include "core/routes/app_routes.h"
#include "presentation/providers/book_provider.h"
#include "support/await_task.h"
#include "support/book_demo_data.h"
#include "support/client_requests.h"
#include "support/fault_proxy.h"
#include "support/service_request_log.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <memory>

namespace velora::test {

// The development service with demo data shaped by the test, the application signed in as a
// student, and the book catalogue loaded: where the book pages are opened.
class BookPagesFixture {
public:
    // `shape` edits the demo data before the service starts; false (with `error`) on failure.
    bool signIn(const QString& email, QString* error,
                const std::function<void(BookDemoData&)>& shape = {}) {
        data = std::make_unique<BookDemoData>();
        auto service = std::make_unique<dev::DevService>();
        if (!data->copyFrom(service->dataDir())) {
            *error = QStringLiteral("demo data could not be copied");
            return false;
        }
        if (shape) {
            shape(*data);
        }
        service->setDataDir(data->path());
        if (!service->start()) {
            *error = service->errorString();
            return false;
        }
        if (throughProxy) {
            proxy = std::make_unique<FaultProxy>();
            if (!proxy->start(*service)) {
                *error = QStringLiteral("the fault proxy did not start");
                return false;
            }
            app.proxy = proxy.get();
        }
        log = std::make_unique<ServiceRequestLog>();
        app.service = std::move(service);
        if (!app.openSignInPage()) {
            *error = QStringLiteral("the sign-in page did not open");
            return false;
        }
        books();
        if (!awaitTask(app.harness->auth().signInWithEmail(email, SignInFixture::kPassword))) {
            *error = QStringLiteral("sign-in refused");
            return false;
        }
        // The catalogue and the sessions load on their own after the sign-in, and the home tab
        // loads them once more: wait until the service has answered them and the client has
        // taken in every reply, so no late reply redraws a page under the test.
        const UserModel user = *app.harness->auth().user();
        const bool loaded = waitClientQuiet([this, &user] {
            const bool booksAsked =
                !user.hasMajor() ||
                log->count("GET", "/api/book/findByMajorId/" + *user.majorId) > 0;
            return booksAsked &&
                   log->count("GET", "/api/book-read-session/findByUserId/" + user.userId) > 0 &&
                   !books().isLoading();
        });
        if (loaded && !dismissFlashBanner(navigator())) {
            *error = QStringLiteral("the tab shell did not settle");
            return false;
        }
        if (!loaded) {
            *error = QStringLiteral("the catalogue did not load");
        }
        return loaded;
    }

    // Opens `route` and answers its page once it is on top.
    template <typename Page> Page* open(const QString& route, std::any argument = {}) {
        navigator().pushNamed(route, std::move(argument));
        Page* page = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                page = qobject_cast<Page*>(navigator().topPage());
                return page && page->isVisible();
            },
            10000);
        // Pages read their state objects in a call queued when they are built.
        QCoreApplication::sendPostedEvents();
        return shown ? page : nullptr;
    }

    // Stops the service: every later request fails to connect.
    void stopService() { app.service.reset(); }

    Navigator& navigator() { return app.harness->navigator(); }
    BookProvider& books() { return app.harness->state().read<BookProvider>(); }
    SnackBarHost& snackBars() { return app.harness->app().scope().snackBars(); }

    // Set before signIn: the application then talks to the service through `proxy`.
    bool throughProxy = false;
    std::unique_ptr<FaultProxy> proxy;
    std::unique_ptr<BookDemoData> data;
    std::unique_ptr<ServiceRequestLog> log;
    SignInFixture app;
};

} // namespace velora::test
