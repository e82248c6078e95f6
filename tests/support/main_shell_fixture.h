#pragma once

#include "features/main/views/main_view.h"
#include "support/await_task.h"
#include "support/sign_in_fixture.h"

#include <QTest>
#include <functional>
#include <memory>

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

    // Starts the service again over a copy of the demo data that `edit` changed first (a
    // BookDemoData or a DemoDataFolder); `reset` goes back to the demo data.
    template <typename Data>
    bool startOnEditedData(const std::function<void(Data&)>& edit, QString* error) {
        auto data = std::make_shared<Data>();
        if (!data->copyFrom(demoDataDir())) {
            *error = QStringLiteral("the demo data could not be copied");
            return false;
        }
        edit(*data);
        m_editedData = data;
        return startServiceOn(data->path(), error);
    }

    // Between two tests: the shell closed, every session of the service ended, and the
    // service back on the demo data when a test had it start on other data.
    bool reset(QString* error) {
        close();
        service->revokeAllSessions();
        if (!m_editedData) {
            return true;
        }
        const bool started = startService(error);
        m_editedData.reset();
        return started;
    }

    MainView* mainView() const { return qobject_cast<MainView*>(harness->navigator().topPage()); }
    bool showsDialog() const { return harness->navigator().topKind() == RouteKind::Dialog; }
    // The body of the dialog on top; null when the top is a page.
    QWidget* dialogBody() const {
        return showsDialog() ? harness->navigator().entryWidgets().constLast() : nullptr;
    }

private:
    std::shared_ptr<void> m_editedData;
};

} // namespace velora::test
