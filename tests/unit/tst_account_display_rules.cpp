/*
 * Checks, without creating any widget, the display rules behind the profile header and the
 * notification pages: the letter avatar's hash, letter, colour and picture, the reduction of a
 * notification body to plain text, the label and pictures picked from a notification title, and
 * the date shown on its detail page. Each `_data` slot fills a table, and the slot of the same
 * name without `_data` runs once per row, fetching its columns by name and type. A new case
 * therefore needs a newRow with a value for every column, in the order the columns were added.
 */
#include "features/notification/views/notification_detail_view.h"
#include "features/notification/widgets/notification_kind.h"
#include "features/notification/widgets/notification_plain_text.h"
#include "presentation/widgets/letter_avatar.h"

#include <QTest>

using namespace velora;

// The display rules of the profile header and the notification pages: the letter avatar, the
// plain text of a notification body, its kind and its date.
class AccountDisplayRulesTest : public QObject {
    Q_OBJECT

    static User userWith(const QString& email, std::optional<QString> googleAvatar = {}) {
        // Only the e-mail and the Google avatar are set and every other field keeps its default,
        // so each row varies just these two inputs.
        User user;
        user.email = email;
        user.googleAvatar = std::move(googleAvatar);
        return user;
    }

private Q_SLOTS:
    // The position column is the hash modulo 8. For example 756227931 % 8 = 3 for "abc", and
    // 170824770 % 8 = 2 for "a"; these two e-mails come back in letterAndColour as orange and
    // blue. An empty e-mail yields 1, so even no characters give a nonzero hash.
    void emailHash_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<quint32>("hash");
        QTest::addColumn<int>("position");
        QTest::newRow("abc") << "abc" << quint32(756227931) << 3;
        QTest::newRow("a") << "a" << quint32(170824770) << 2;
        QTest::newRow("empty text hashes to 1") << "" << quint32(1) << 1;
        QTest::newRow("demo student") << "mahasiswa@velora.id" << quint32(832157852) << 4;
    }
    void emailHash() {
        QFETCH(QString, email);
        QFETCH(quint32, hash);
        QFETCH(int, position);
        QCOMPARE(LetterAvatar::emailHash(email), hash);
        // The remainder is still a quint32, so it is cast to match the int column, since QCOMPARE
        // needs both sides of one type.
        QCOMPARE(static_cast<int>(LetterAvatar::emailHash(email) % 8), position);
    }

    // The letter is the capitalised first character. The colours are written as 0xAARRGGBB, with
    // the alpha byte fully opaque.
    void letterAndColour_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("abc is orange") << "abc"
                                       << "A" << QColor(0xFFFF9800);
        QTest::newRow("a is blue") << "a"
                                   << "A" << QColor(0xFF2196F3);
        // Same first letter, other colour: the whole e-mail counts.
        QTest::newRow("abc@ is pink") << "abc@velora.id"
                                      << "A" << QColor(0xFFE91E63);
        // One changed character after the shared first letter moves the colour from pink to
        // orange.
        QTest::newRow("abd@ is orange") << "abd@velora.id"
                                        << "A" << QColor(0xFFFF9800);
        // No character to show gives "?" on grey, the same result as when nobody is signed in.
        QTest::newRow("empty e-mail") << ""
                                      << "?" << QColor(0xFF9E9E9E);
    }
    void letterAndColour() {
        QFETCH(QString, email);
        QFETCH(QString, letter);
        QFETCH(QColor, colour);
        const User user = userWith(email);
        // A null detail pointer stands for details that have not been loaded. With no Google
        // avatar either, no picture may come out.
        const LetterAvatar avatar = LetterAvatar::of(&user, nullptr);
        QVERIFY(!avatar.picture);
        QCOMPARE(avatar.letter, letter);
        QCOMPARE(avatar.background, colour);
    }

    // Even with a detail record present, an empty profile picture is not taken as a picture when
    // there is no user.
    void nobodySignedIn() {
        UserDetail detail;
        detail.profilePicture = "";
        const LetterAvatar avatar = LetterAvatar::of(nullptr, &detail);
        QVERIFY(!avatar.picture);
        QCOMPARE(avatar.letter, "?");
        QCOMPARE(avatar.background, QColor(0xFF9E9E9E));
    }

    // A QString column cannot hold "no value", so "-" marks an absent Google avatar, while "" is
    // an avatar that is present but empty. The rows show that an empty avatar gives no picture,
    // and that a loaded non-empty profile picture beats the Google avatar.
    void picture_data() {
        QTest::addColumn<QString>("googleAvatar"); // "-" for none
        QTest::addColumn<QString>("profilePicture");
        QTest::addColumn<bool>("detailsLoaded");
        QTest::addColumn<QString>("picture"); // "" for none
        QTest::newRow("nothing") << "-"
                                 << "" << true << "";
        QTest::newRow("empty Google avatar") << ""
                                             << "" << true << "";
        QTest::newRow("Google avatar without profile picture")
            << "https://g.example/a.png"
            << "" << true << "https://g.example/a.png";
        QTest::newRow("profile picture first")
            << "https://g.example/a.png"
            << "https://s.example/p.png" << true << "https://s.example/p.png";
        QTest::newRow("details not loaded") << "https://g.example/a.png"
                                            << "" << false << "https://g.example/a.png";
    }
    void picture() {
        QFETCH(QString, googleAvatar);
        QFETCH(QString, profilePicture);
        QFETCH(bool, detailsLoaded);
        QFETCH(QString, picture);
        const User user =
            userWith("ani@velora.id",
                     googleAvatar == "-" ? std::nullopt : std::optional<QString>(googleAvatar));
        UserDetail detail;
        detail.profilePicture = profilePicture;
        const LetterAvatar avatar = LetterAvatar::of(&user, detailsLoaded ? &detail : nullptr);
        // value_or maps "no picture" to the empty text used in the picture column. The e-mail is
        // fixed, so the colour is the same in every row whatever picture is chosen.
        QCOMPARE(avatar.picture.value_or(QString()), picture);
        // The colour is drawn behind a picture too.
        QCOMPARE(avatar.background, LetterAvatar::kPalette.at(4));
    }

    // Escaped tags are decoded and then stripped. The end of a p or li block becomes one space, as
    // in "semester" plus "genap", while inline tags join their text directly. Escapes that do not
    // form a tag stay as literal characters, a doubly escaped body is decoded only once, and an
    // unclosed "</p" is dropped.
    void plainText_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("escaped tags") << "&lt;p&gt;Libur&lt;/p&gt;"
                                      << "Libur";
        QTest::newRow("markup") << "<p><strong>Libur</strong> semester</p><p>genap</p>"
                                << "Libur semester genap";
        QTest::newRow("list items") << "<li>12 bab</li><li>Latihan di setiap bab</li>"
                                    << "12 bab Latihan di setiap bab";
        QTest::newRow("escaped list items")
            << "&lt;li&gt;12 bab&lt;/li&gt;&lt;li&gt;Latihan&lt;/li&gt;"
            << "12 bab Latihan";
        QTest::newRow("escaped comparison stays text") << "nilai x&lt;y dan y&gt;z"
                                                       << "nilai x<y dan y>z";
        QTest::newRow("escaped twice is decoded once") << "&amp;lt;b&amp;gt;x"
                                                       << "&lt;b&gt;x";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("broken markup") << "<p><b>tebal<i>miring</p"
                                       << "tebalmiring";
    }
    void plainText() {
        QFETCH(QString, body);
        QFETCH(QString, text);
        QCOMPARE(NotificationPlainText::of(body), text);
    }

    // Read through the same bounds as every HTML: what lies deeper than any real text nests is
    // cut, what comes before it stays.
    void deepNestingDoesNotExhaustTheStack() {
        // With 20000 nested spans, only the text before the first span is required to survive;
        // trimmed() hides any spacing left where the cut falls.
        const int depth = 20000;
        const QString html = "awal " + QString("<span>").repeated(depth) + "dalam" +
                             QString("</span>").repeated(depth);
        QCOMPARE(NotificationPlainText::of(html).trimmed(), QString("awal"));
    }

    // The rows show that the label and the list picture match the title case-sensitively, so
    // "ANNOUNCEMENT" counts as news there, while the detail picture matches case-insensitively.
    void kind_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("detailPicture");
        QTest::newRow("announcement") << "Announcement"
                                      << "Pengumuman" << NotificationKind::kAnnouncementPicture
                                      << NotificationKind::kAnnouncementPicture;
        QTest::newRow("capitals") << "ANNOUNCEMENT"
                                  << "Berita" << NotificationKind::kNewsPicture
                                  << NotificationKind::kAnnouncementPicture;
        QTest::newRow("news") << "News"
                              << "Berita" << NotificationKind::kNewsPicture
                              << NotificationKind::kNewsPicture;
    }
    void kind() {
        QFETCH(QString, title);
        QFETCH(QString, label);
        QFETCH(QString, picture);
        QFETCH(QString, detailPicture);
        Notification notification;
        notification.notificationTitle = title;
        QCOMPARE(NotificationKind::label(notification), label);
        QCOMPARE(NotificationKind::picture(notification), picture);
        QCOMPARE(NotificationKind::detailPicture(notification), detailPicture);
    }

    // The shown day lies ahead of UTC: 17:00 UTC on 31 December already shows 1 January, while
    // 10:00 UTC stays on the same day. That holds only for an offset of at least seven and under
    // fourteen hours.
    void date_data() {
        QTest::addColumn<QDateTime>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("evening UTC is the next day")
            << QDateTime(QDate(2025, 3, 5), QTime(20, 0), Qt::UTC) << "06 March 2025";
        QTest::newRow("morning UTC is the same day")
            << QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC) << "05 March 2025";
        QTest::newRow("end of the year")
            << QDateTime(QDate(2024, 12, 31), QTime(17, 0), Qt::UTC) << "01 January 2025";
    }
    void date() {
        QFETCH(QDateTime, createdAt);
        QFETCH(QString, shown);
        QCOMPARE(NotificationDetailView::formatDate(createdAt), shown);
    }
};

// The main function runs the slots under a QCoreApplication. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(AccountDisplayRulesTest)
#include "tst_account_display_rules.moc"
