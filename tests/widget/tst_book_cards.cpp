#include "core/ui/snack_bar_host.h"
#include "features/book/all_book/views/all_book_view.h"
#include "features/book/main_book/views/main_book_view.h"
#include "features/book/widgets/book_card.h"
#include "features/book/widgets/last_read_card.h"
#include "features/book/widgets/recommended_book_card.h"
#include "presentation/widgets/primary_button.h"
#include "support/book_pages_fixture.h"
#include "support/client_requests.h"
#include "support/ui_driving.h"

#include <QRegularExpression>
#include <QTest>

using namespace velora;
using namespace velora::test;

// The three book cards lead into their book through one start-and-open flow, each with its
// own words, against the development service.
class BookCardsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;

    bool signIn() {
        fixture = std::make_unique<BookPagesFixture>();
        QString error;
        const bool ok = fixture->signIn(SignInFixture::kCompleteUser, &error);
        if (!ok) {
            qWarning().noquote() << error;
        }
        return ok;
    }
    Navigator& navigator() { return fixture->navigator(); }
    QString lastRoute() { return navigator().routeNames().value(navigator().depth() - 1); }
    QString snackText() {
        return fixture->snackBars().isShowing() ? fixture->snackBars().currentText() : QString();
    }

    // Opens the page of one kind of card and gives what to press: the book tile of "Struktur
    // Data" in its category (the student has a session of it), the recommended card of
    // "Jaringan Komputer" (none yet) or the last-read card of "Struktur Data".
    QWidget* cardToPress(const QString& card) {
        QWidget* page = nullptr;
        if (card == "tile") {
            for (const BookCategoryModel& category : fixture->books().bookCategories()) {
                if (category.bookCategoryId == "1") {
                    page = fixture->open<AllBookView>(
                        "/book/category/detail",
                        AppRoutes::ArgumentMap{{QStringLiteral("category"), category}});
                }
            }
        } else {
            page = fixture->open<MainBookView>("/book");
        }
        const auto find = [&]() -> QWidget* {
            if (!page) {
                return nullptr;
            }
            if (card == "tile") {
                return findVisible<BookCard>(page, "Struktur Data");
            }
            if (card == "recommended") {
                return findVisible<RecommendedBookCard>(page, "Jaringan Komputer");
            }
            LastReadCard* lastRead = findVisible<LastReadCard>(page, "Struktur Data");
            return lastRead ? lastRead->continueButton() : nullptr;
        };
        return QTest::qWaitFor([&] { return find() != nullptr; }, 10000) ? find() : nullptr;
    }

private Q_SLOTS:
    void cleanup() { fixture.reset(); }

    // The three cards share one start-and-open flow; each keeps its own words for a session it
    // cannot have: the snack bar's text and the developer-log line (the book tile logs none).
    void eachCardSaysInItsOwnWordsWhyItCannotOpen_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("logged");
        QTest::newRow("book tile") << "tile"
                                   << "Gagal membuat sesi: Gagal menyinkronkan sesi baca."
                                   << "";
        QTest::newRow("recommended") << "recommended"
                                     << "Gagal memulai sesi baca baru."
                                     << "Error saat 'Start or Resume': ";
        QTest::newRow("last read") << "lastRead"
                                   << "Gagal melanjutkan sesi: Gagal menyinkronkan sesi baca."
                                   << "Gagal menyinkronkan sesi: ";
    }
    void eachCardSaysInItsOwnWordsWhyItCannotOpen() {
        QFETCH(QString, card);
        QFETCH(QString, snack);
        QFETCH(QString, logged);
        QVERIFY(signIn());
        QWidget* pressed = cardToPress(card);
        QVERIFY(pressed);
        const QString route = lastRoute();
        fixture->stopService();
        const QStringList leads{"Error saat 'Start or Resume': ", "Gagal menyinkronkan sesi: "};
        for (const QString& lead : leads) {
            const QRegularExpression line('^' + QRegularExpression::escape(lead));
            if (lead == logged) {
                QTest::ignoreMessage(QtWarningMsg, line);
            } else {
                QTest::failOnWarning(line);
            }
        }
        press(pressed);
        QTRY_COMPARE_WITH_TIMEOUT(snackText(), snack, 10000);
        QCOMPARE(lastRoute(), route);
    }

    // A card whose page was closed while the service made or renewed its session opens nothing
    // and says nothing once the answer comes; the recommended card still logs that it is done.
    void aCardWhosePageClosedWhileItWaitedOpensNothing_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("request");
        const QString renewal =
            QStringLiteral("/api/book-read-session/update/637400b1-bf3d-5875-ba40-305f0113112d");
        QTest::newRow("book tile") << "tile" << renewal;
        QTest::newRow("recommended") << "recommended"
                                     << "/api/book-read-session/create";
        QTest::newRow("last read") << "lastRead" << renewal;
    }
    void aCardWhosePageClosedWhileItWaitedOpensNothing() {
        QFETCH(QString, card);
        QFETCH(QString, request);
        QVERIFY(signIn());
        QWidget* pressed = cardToPress(card);
        QVERIFY(pressed);
        fixture->app.service->holdRepliesTo(request);
        if (card == "recommended") {
            QTest::ignoreMessage(QtInfoMsg,
                                 "Proses 'Start or Resume' selesai, navigasi ke /table.");
        }
        press(pressed);
        QTRY_COMPARE_WITH_TIMEOUT(fixture->app.service->heldReplyCount(), 1, 10000);
        navigator().pop();
        fixture->app.service->releaseHeldReplies();
        QVERIFY(waitClientQuiet());
        QCOMPARE(fixture->log->count(request == "/api/book-read-session/create" ? "POST" : "PUT",
                                     request),
                 1);
        QCOMPARE(navigator().routeNames(), QStringList{"/main"});
        QCOMPARE(snackText(), QString());
    }
};

QTEST_MAIN(BookCardsTest)
#include "tst_book_cards.moc"
