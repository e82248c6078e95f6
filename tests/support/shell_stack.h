#pragma once

#include "core/ui/navigator.h"

#include <QStringList>
#include <QTest>

namespace velora::test {

// Whether the stack holds the tab shell ("/main") alone, perhaps under the flash-banner pop-up
// it shows once its banners have arrived.
inline bool isTabShellAlone(const Navigator& navigator) {
    const QStringList names = navigator.routeNames();
    return names == QStringList{"/main"} ||
           (names == QStringList({"/main", ""}) && navigator.topKind() == RouteKind::Dialog);
}

} // namespace velora::test

namespace velora::test {

// Waits for the tab shell's flash-banner pop-up (the demo data has one) and closes it, so that a
// test can open pages on top of the shell without the pop-up landing over them later. True when
// the shell is then alone on the stack.
inline bool dismissFlashBanner(Navigator& navigator, int timeoutMs = 30000) {
    if (QTest::qWaitFor([&] { return navigator.topKind() == RouteKind::Dialog; }, timeoutMs)) {
        navigator.pop();
    }
    return QTest::qWaitFor([&] { return navigator.routeNames() == QStringList{"/main"}; }, 10000);
}

} // namespace velora::test

namespace velora::test {

// Whether a request line ("GET /api/book/findByMajorId/1 -> 200") is one the tab shell and its
// home tab send when they open: the banners and their pictures, and the home page's loads of
// books, exams, notifications and the user's details.
inline bool isTabShellLoad(const QString& line) {
    static const QStringList prefixes{"GET /api/media/findByMediaType/BANNER",
                                      "GET /storage/images/",
                                      "GET /api/book-category/getAll",
                                      "GET /api/book/findByMajorId/",
                                      "GET /api/book-read-session/findByUserId/",
                                      "GET /api/exam/findByMajorId/",
                                      "GET /api/exam-submission/findByUserId/",
                                      "GET /api/exam-session/getAll",
                                      "GET /api/notification/getAll",
                                      "GET /api/user-detail/findByUserId/"};
    for (const QString& prefix : prefixes) {
        if (line.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

} // namespace velora::test
