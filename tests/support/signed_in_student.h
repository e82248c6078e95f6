#pragma once

#include "support/await_task.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace velora::test {

// Signs the complete demo student in through the session object and waits for the tab shell,
// so that pages of a signed-in student can be opened on top of it.
inline bool signInStudent(SignInFixture& fixture) {
    if (!fixture.openSignInPage()) {
        return false;
    }
    if (!awaitTask(fixture.harness->auth().signInWithEmail(SignInFixture::kCompleteUser,
                                                           SignInFixture::kPassword))) {
        return false;
    }
    Navigator& navigator = fixture.harness->navigator();
    return QTest::qWaitFor([&navigator] { return isTabShellAlone(navigator); }, 30000) &&
           dismissFlashBanner(navigator);
}

// A copy of the development service's demo data in `into`, for a test that changes a file.
inline bool copyDemoData(const QString& from, const QString& into) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = QDir(into).filePath(QDir(from).relativeFilePath(source));
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

inline bool writeJsonList(const QString& path, const QJsonArray& list) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(list).toJson()) > 0;
}

} // namespace velora::test
