#pragma once

#include "core/routes/app_routes.h"
#include "core/ui/snack_bar_host.h"
#include "support/await_task.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <any>
#include <functional>

namespace velora::test {

// The development service and the real application root with the complete demo student
// signed in at "/main", for driving the pages behind the profile tab.
class AccountPagesFixture : public SignInFixture {
public:
    // Signs the complete demo student in; true once "/main" is shown.
    bool signIn() {
        if (!openSignInPage()) {
            return false;
        }
        if (!awaitTask(harness->auth().signInWithEmail(kCompleteUser, kPassword))) {
            return false;
        }
        Navigator& stack = harness->navigator();
        return QTest::qWaitFor([&stack] { return isTabShellAlone(stack); }, 30000) &&
               dismissFlashBanner(stack);
    }

    const UserModel& user() const { return *harness->auth().user(); }
    Navigator& navigator() const { return harness->navigator(); }
    SnackBarHost& snackBars() const { return harness->app().scope().snackBars(); }

    // Opens `route` and answers its page once it is on top, as a T.
    template <typename T> T* open(const QString& route, std::any argument = {}) {
        navigator().pushNamed(route, std::move(argument));
        T* page = qobject_cast<T*>(navigator().topPage());
        if (!page || !QTest::qWaitFor([page] { return page->isVisible(); }, 10000)) {
            return nullptr;
        }
        return page;
    }
    template <typename T> T* openWithUser(const QString& route) { return open<T>(route, user()); }

    // A copy of the demo data in which `edit` may rewrite files, for a service started over it.
    static bool copyDemoData(const QString& from, const QString& to) {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
            QDir().mkpath(QFileInfo(target).path());
            if (!QFile::copy(source, target)) {
                return false;
            }
        }
        return true;
    }
};

} // namespace velora::test
