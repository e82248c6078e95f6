#pragma once

#include "features/main/views/main_view.h"
#include "support/await_task.h"
#include "support/sign_in_fixture.h"

#include <QTest>

namespace velora::test {

// The sign-in fixture carried on to the tab shell: the demo student signed in through the
// session object, the shell on screen.
class MainShellFixture : public SignInFixture {
public:
    // Signs in from a fresh root; true once the shell is the top page. With `closeBanner` the
    // flash-banner pop-up is awaited and closed first.
    bool openMain(bool closeBanner = true, const std::function<void()>& beforeStart = {}) {
        if (!openSignInPage(beforeStart) ||
            !awaitTask(harness->auth().signInWithEmail(kCompleteUser, kPassword))) {
            return false;
        }
        if (!QTest::qWaitFor([this] { return mainView() != nullptr; }, 30000)) {
            return false;
        }
        if (closeBanner) {
            if (!QTest::qWaitFor([this] { return showsDialog(); }, 30000)) {
                return false;
            }
            harness->navigator().pop();
        }
        return true;
    }

    // Starts the service over another data folder (see DemoDataFolder).
    bool startServiceOn(const QString& dataDir, QString* error) {
        service = std::make_unique<dev::DevService>();
        service->setDataDir(dataDir);
        if (!service->start()) {
            *error = service->errorString();
            return false;
        }
        return true;
    }

    static QString demoDataDir() { return dev::DevService().dataDir(); }

    MainView* mainView() const { return qobject_cast<MainView*>(harness->navigator().topPage()); }
    bool showsDialog() const { return harness->navigator().topKind() == RouteKind::Dialog; }
    // The body of the dialog on top; null when the top is a page.
    QWidget* dialogBody() const {
        return showsDialog() ? harness->navigator().entryWidgets().constLast() : nullptr;
    }
};

} // namespace velora::test
