/*
 * Checks ApiClient::requestAddress, which joins a base address and a path as plain text and then
 * tidies the result, comparing it fully encoded. Each row of the data table gives a base, a path
 * and the expected address, and joinsBaseAndPath runs once for each row. The rows pin down the
 * rules: runs of slashes shrink in one pass, single and double dot segments are resolved and stop
 * at the root, an encoded slash is no separator, a second scheme mark leaves the slashes alone,
 * and the query takes part in slash shrinking but not in dot resolution.
 */
#include "core/network/api_client.h"

#include <QTest>

using velora::ApiClient;

class RequestAddressTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void joinsBaseAndPath_data();
    void joinsBaseAndPath();
};

void RequestAddressTest::joinsBaseAndPath_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // The first three rows show that wherever the slash sits, on the base, on the path or on both,
    // exactly one ends up between them.
    QTest::newRow("base with slash, path with slash") << "http://127.0.0.1:8080/api/"
                                                      << "/auth/logout"
                                                      << "http://127.0.0.1:8080/api/auth/logout";
    QTest::newRow("base without slash, path with slash") << "http://127.0.0.1:8080/api"
                                                         << "/auth/logout"
                                                         << "http://127.0.0.1:8080/api/auth/logout";
    QTest::newRow("base with slash, path without slash") << "http://127.0.0.1:8080/api/"
                                                         << "auth/logout"
                                                         << "http://127.0.0.1:8080/api/auth/logout";
    // The join is plain text: nothing is inserted between them.
    QTest::newRow("neither has the slash") << "http://host/api"
                                           << "auth"
                                           << "http://host/apiauth";
    // A missing identifier leaves an empty segment; findByBookId//7 shrinks to findByBookId/7.
    QTest::newRow("empty segment in the path") << "http://host/api"
                                               << "/main-content/findByBookId//7"
                                               << "http://host/api/main-content/findByBookId/7";
    // A slash at the very end, with nothing after it, is kept.
    QTest::newRow("empty identifier keeps the trailing slash")
        << "http://host/api"
        << "/book/findByMajorId/"
        << "http://host/api/book/findByMajorId/";
    // One pass, left to right: three slashes become two, four become two.
    QTest::newRow("three slashes") << "http://host"
                                   << "/a///b"
                                   << "http://host/a//b";
    // Four slashes form two pairs and each pair becomes one slash, which leaves two; with three,
    // the first pair becomes one and the third slash stays, again two.
    QTest::newRow("four slashes") << "http://host"
                                  << "/a////b"
                                  << "http://host/a//b";
    QTest::newRow("https with port") << "https://host:8443/v1/"
                                     << "/x"
                                     << "https://host:8443/v1/x";
    // An empty path leaves the base exactly as it was, trailing slash included.
    QTest::newRow("empty path") << "http://host/api/"
                                << ""
                                << "http://host/api/";
    QTest::newRow("dot segment") << "http://host/api"
                                 << "/a/./b"
                                 << "http://host/api/a/b";
    QTest::newRow("dot-dot segment") << "http://host/api"
                                     << "/a/../b"
                                     << "http://host/api/b";
    // Dot-dot segments beyond the first level remove the api segment too, and the extra ones are
    // dropped at the root instead of making the address fail.
    QTest::newRow("dot-dot above the root stops at the root") << "http://host/api"
                                                              << "/../../../b"
                                                              << "http://host/b";
    QTest::newRow("trailing dot-dot keeps a slash") << "http://host"
                                                    << "/a/b/.."
                                                    << "http://host/a/";
    QTest::newRow("trailing dot keeps a slash") << "http://host"
                                                << "/a/."
                                                << "http://host/a/";
    // Only a segment that is exactly a single dot or a double dot is resolved; names that merely
    // contain dots stay untouched.
    QTest::newRow("dots inside a name are no segments") << "http://host"
                                                        << "/a/..b/c.d/...e"
                                                        << "http://host/a/..b/c.d/...e";
    // %2F is not read as a separator, so a%2Fb is one segment, the dot-dot removes it whole, and
    // /book/c remains.
    QTest::newRow("an encoded slash stays inside its segment") << "http://host"
                                                               << "/book/a%2Fb/../c"
                                                               << "http://host/book/c";
    // With ":/" twice the slashes are left alone, as the rule says.
    QTest::newRow("second scheme mark leaves slashes") << "http://host/api"
                                                       << "/go/http://other//x"
                                                       << "http://host/api/go/http://other//x";
    // The slash rule reaches into the query, so q=a//b becomes q=a/b, while the next row shows dot
    // segments in the query are left as they are.
    QTest::newRow("the query is part of the text") << "http://host/api"
                                                   << "/find?q=a//b"
                                                   << "http://host/api/find?q=a/b";
    QTest::newRow("dots in the query are not resolved") << "http://host/api"
                                                        << "/find?q=../x"
                                                        << "http://host/api/find?q=../x";
}

void RequestAddressTest::joinsBaseAndPath() {
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // Comparing in the fully encoded form keeps characters such as %2F as written rather than
    // decoded.
    QCOMPARE(ApiClient::requestAddress(base, path).toString(QUrl::FullyEncoded), expected);
}

QTEST_GUILESS_MAIN(RequestAddressTest)
#include "tst_request_address.moc"
