/*
 * Tests the privacy-policy and terms pages by opening each route through the fixture's navigator
 * and waiting until its loading switch has shown and then ended. The checks then read what the
 * page shows: its visible sections, how the stored HTML is drawn, the not-available labels, PageUp
 * and PageDown scrolling, and the failure view with its retry button. init starts the default
 * service before every test and cleanup closes the fixture and drops the service afterwards. A
 * test that needs other texts therefore resets the default service first, then has
 * startServiceWith write its records into a temporary copy of the demo data.
 */
#include "features/profile/account_pages/account_page_styles.h"
#include "features/profile/account_pages/loading_switch.h"
#include "features/profile/account_pages/policy_section.h"
#include "features/profile/privacy_policy/views/privacy_policy_view.h"
#include "features/profile/term_and_condition/views/term_and_condition_view.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/html/html_text_document.h"
#include "presentation/widgets/html/html_view.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/retry_message_view.h"
#include "presentation/widgets/themed_label.h"
#include "support/account_pages_fixture.h"
#include "support/client_requests.h"
#include "support/loading_watch.h"
#include "support/service_request_log.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

using namespace velora;
using namespace velora::test;

namespace {

// Never reset, so every record built by privacy() or terms() across all rows gets a distinct id:
// the first call gives "10", the next "11", and so on.
int nextId = 10;

// is_active is taken as a QJsonValue so rows can give it either as a number (1, 0) or as a
// boolean, and the page must handle both forms.
QJsonObject privacy(const QString& text, const QJsonValue& active) {
    return {{"privacy_id", QString::number(nextId++)},
            {"privacy_text", text},
            {"is_active", active},
            {"created_at", "2025-01-01T00:00:00.000Z"},
            {"updated_at", "2025-01-01T00:00:00.000Z"},
            {"deleted_at", QJsonValue::Null}};
}

// One stored terms record; its term and condition texts become the page's two sections.
QJsonObject terms(const QString& term, const QString& condition, const QJsonValue& active) {
    return {{"term_condition_id", QString::number(nextId++)},
            {"term_text", term},
            {"condition_text", condition},
            {"is_active", active},
            {"created_at", "2025-01-01T00:00:00.000Z"},
            {"updated_at", "2025-01-01T00:00:00.000Z"},
            {"deleted_at", QJsonValue::Null}};
}

// The visible label of `root` that shows `text`, or null.
QLabel* labelShowing(QWidget* root, const QString& text) {
    // isVisibleTo(root) judges visibility relative to the page only, so the result does not depend
    // on whether the page's window is on screen. The first match in findChildren order wins.
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return label;
        }
    }
    return nullptr;
}

// Keeps findChildren order; the terms checks rely on it when they index sections[0] as the term
// and sections[1] as the condition.
QList<PolicySection*> visibleSections(QWidget* root) {
    QList<PolicySection*> shown;
    for (PolicySection* section : root->findChildren<PolicySection*>()) {
        if (section->isVisibleTo(root)) {
            shown.append(section);
        }
    }
    return shown;
}

} // namespace

// Lets a QJsonArray serve as a QTest data column in the edge-case rows.
Q_DECLARE_METATYPE(QJsonArray)

// The privacy and terms pages against the development service, with the demo student signed
// in; edge cases run against a service over a copy of the demo data with other texts.
class PrivacyTermsTest : public QObject {
    Q_OBJECT

    AccountPagesFixture fixture;

    // A service over the demo data whose privacy and terms files hold the given lists.
    bool startServiceWith(const QJsonArray& privacies, const QJsonArray& termList,
                          QTemporaryDir& dir) {
        // The data directory of a default DevService is the source that is copied into dir.
        const QString demo = dev::DevService().dataDir();
        if (!AccountPagesFixture::copyDemoData(demo, dir.path())) {
            return false;
        }
        // An empty list leaves the copied demo file untouched, so a privacy case keeps the demo
        // terms and the other way round. A file that cannot be opened makes the whole setup fail.
        for (const auto& [name, list] : {std::pair{"privacy_policies.json", privacies},
                                         std::pair{"terms_and_conditions.json", termList}}) {
            if (list.isEmpty()) {
                continue;
            }
            QFile file(QDir(dir.path()).filePath(name));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                return false;
            }
            file.write(QJsonDocument(list).toJson());
        }
        // Assigning here destroys any service the fixture still holds; cleanup later resets this
        // one.
        fixture.service = std::make_unique<dev::DevService>();
        fixture.service->setDataDir(dir.path());
        // The service reads from dir.path(), so callers keep the QTemporaryDir alive on their
        // stack for the whole test.
        return fixture.service->start();
    }

    // Returns null when the route's top page is not a Page or when loading never both showed and
    // ended.
    template <typename Page> Page* openLoaded(const QString& route) {
        fixture.navigator().pushNamed(route);
        auto* page = qobject_cast<Page*>(fixture.navigator().topPage());
        if (!page) {
            return nullptr;
        }
        // The load starts after the first frame and shows the spinner until it ends. Every
        // change of the switch from now on is seen, however quickly the load ends.
        const LoadingWatch watch(page->loadingSwitch());
        return watch.waitShownAndEnded() ? page : nullptr;
    }

private Q_SLOTS:
    // Runs before every test, so each one starts on a fresh default service and any record files
    // written by earlier tests are gone.
    void init() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void cleanup() {
        fixture.close();
        fixture.service.reset();
    }

    void privacyShowsTheFirstActiveTextAsStored() {
        QVERIFY(fixture.signIn());
        // The log is created before the page opens, so it counts only this page's requests; a
        // count of 1 means the load issues a single GET.
        ServiceRequestLog log;
        auto* page = openLoaded<PrivacyPolicyView>("/profile/privacy");
        QVERIFY(page);
        QCOMPARE(log.count("GET", "/api/privacy/getAll"), 1);
        QCOMPARE(page->title(), QString("Kebijakan Privasi"));
        const QList<PolicySection*> sections = visibleSections(page);
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections.first()->heading()->text(), QString("1. Pemberitahuan Privasi"));
        QCOMPARE(sections.first()->heading()->font().weight(), QFont::Bold);
        // The service keeps the notice as HTML: it is drawn, never shown as tags.
        PolicySection* section = sections.first();
        QVERIFY(section->text().startsWith("<p>VELORA mengumpulkan nama"));
        // The body keeps the stored markup exactly as stored, while plainText() below shows only
        // what is drawn from it.
        QCOMPARE(section->body()->html(), section->text());
        const QString shown = section->body()->plainText();
        QVERIFY2(shown.startsWith("VELORA mengumpulkan nama"), qPrintable(shown));
        QVERIFY(!shown.contains('<') && !shown.contains('>'));
        // Three paragraphs, each justified in the 16-pixel body text.
        QCOMPARE(shown.count("\n") + 1, 3);
        const QList<HtmlTextBlock*> blocks = section->body()->textBlocks();
        QVERIFY(!blocks.isEmpty());
        for (HtmlTextBlock* block : blocks) {
            for (QTextBlock paragraph = block->document()->begin(); paragraph.isValid();
                 paragraph = paragraph.next()) {
                // Blank blocks carry no visible text, so their alignment and font are not checked.
                if (paragraph.text().isEmpty()) {
                    continue;
                }
                // The mask drops the vertical alignment bits, so only the horizontal alignment is
                // compared with AlignJustify.
                QCOMPARE(paragraph.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                         Qt::AlignJustify);
                QCOMPARE(QTextCursor(paragraph).charFormat().font().pixelSize(), 16);
            }
        }
        // The not-available text must stay hidden whenever a text has loaded.
        QVERIFY(!labelShowing(page, PrivacyPolicyView::kMissingText));
    }

    // Whatever form a stored text takes, the page shows its words and never a tag.
    void noTagIsEverShownAsText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("paragraphs") << "<p>Satu.</p><p>Dua.</p>"
                                    << "Satu.\nDua.";
        QTest::newRow("inline markup") << "<p><b>Data</b> Anda &amp; <i>kami</i></p>"
                                       << "Data Anda & kami";
        QTest::newRow("escaped tags") << "&lt;p&gt;Libur&lt;/p&gt;"
                                      << "Libur";
        QTest::newRow("plain lines") << "Baris satu\nBaris dua"
                                     << "Baris satu\nBaris dua";
        // A lone '<' that starts no tag must come through as ordinary text.
        QTest::newRow("a plain less-than") << "Nilai 3 < 5 benar"
                                           << "Nilai 3 < 5 benar";
        // Unclosed tags still give their words and nothing of the markup.
        QTest::newRow("broken markup") << "<p>Tanpa penutup <b>tebal"
                                       << "Tanpa penutup tebal";
    }
    void noTagIsEverShownAsText() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        PolicySection section("1. Pemberitahuan Privasi", &AccountPageStyles::titleLarge, stored);
        // The section keeps the stored string as given, whatever is drawn from it.
        QCOMPARE(section.text(), stored);
        // Line separators in the drawn text are turned into '\n', so a break inside a paragraph
        // compares equal to the expected text.
        QCOMPARE(section.body()->plainText().replace(QChar::LineSeparator, '\n'), shown);
    }

    void termsShowBothTexts() {
        QVERIFY(fixture.signIn());
        auto* page = openLoaded<TermAndConditionView>("/profile/term");
        QVERIFY(page);
        QCOMPARE(page->title(), QString("Syarat & Ketentuan"));
        const QList<PolicySection*> sections = visibleSections(page);
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections[0]->heading()->text(), QString("1. Syarat"));
        QCOMPARE(sections[1]->heading()->text(), QString("2. Ketentuan"));
        // Only the start of each demo text is compared, since the texts are long.
        QVERIFY(sections[0]->body()->plainText().startsWith("Akun VELORA bersifat pribadi"));
        QVERIFY(sections[1]->body()->plainText().startsWith("Materi buku dan soal latihan"));
    }

    void privacyEdgeCases_data() {
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QString>("expected"); // empty: the not-available text
        // The first active entry is used even when its text is empty: the page shows the
        // not-available text and does not fall back to the later entry.
        QTest::newRow("first active entry empty, a later one with text")
            << QJsonArray{privacy("", 1), privacy("Teks kedua", 1)} << "";
        QTest::newRow("no active entry") << QJsonArray{privacy("Lama", 0)} << "";
        // Mixes false and true with the 0 and 1 of the other rows; the inactive entry is skipped
        // in favour of the next active one.
        QTest::newRow("inactive before active")
            << QJsonArray{privacy("Lama", false), privacy("Baru", true)} << "Baru";
    }

    void privacyEdgeCases() {
        QFETCH(QJsonArray, records);
        QFETCH(QString, expected);
        // The default service from init is dropped before one over the temporary copy starts.
        fixture.service.reset();
        QTemporaryDir dir;
        // The terms list is empty, so the demo terms file stays as it is.
        QVERIFY(startServiceWith(records, {}, dir));
        QVERIFY(fixture.signIn());
        auto* page = openLoaded<PrivacyPolicyView>("/profile/privacy");
        QVERIFY(page);
        // The heading stays in both cases.
        QVERIFY(labelShowing(page, "1. Pemberitahuan Privasi"));
        if (expected.isEmpty()) {
            // An empty optional means the page shows no stored text at all.
            QVERIFY(!page->shownText());
            QLabel* missing = labelShowing(page, "Konten kebijakan privasi tidak tersedia.");
            QVERIFY(missing);
            QCOMPARE(missing->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        } else {
            QCOMPARE(page->shownText(), std::optional<QString>(expected));
            QCOMPARE(visibleSections(page).first()->text(), expected);
            QCOMPARE(visibleSections(page).first()->body()->plainText(), expected);
        }
    }

    void termsEdgeCases_data() {
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QStringList>("expected"); // empty: the not-available text
        // An active entry with one empty text still shows both sections; the empty one shows "".
        QTest::newRow("empty term, a condition")
            << QJsonArray{terms("", "Ketentuan saja", true)} << QStringList{"", "Ketentuan saja"};
        QTest::newRow("a term, empty condition")
            << QJsonArray{terms("Syarat saja", "", 1)} << QStringList{"Syarat saja", ""};
        // The first active entry is used even when both its texts are empty: the later entry is
        // ignored, and neither section nor its heading is shown.
        QTest::newRow("both empty, a later entry with text")
            << QJsonArray{terms("", "", true), terms("A", "B", true)} << QStringList{};
        QTest::newRow("no active entry") << QJsonArray{terms("A", "B", 0)} << QStringList{};
    }

    void termsEdgeCases() {
        QFETCH(QJsonArray, records);
        QFETCH(QStringList, expected);
        fixture.service.reset();
        QTemporaryDir dir;
        QVERIFY(startServiceWith({}, records, dir));
        QVERIFY(fixture.signIn());
        auto* page = openLoaded<TermAndConditionView>("/profile/term");
        QVERIFY(page);
        const QList<PolicySection*> sections = visibleSections(page);
        if (expected.isEmpty()) {
            QVERIFY(sections.isEmpty());
            QVERIFY(labelShowing(page, "Konten syarat dan ketentuan tidak tersedia."));
            QVERIFY(!labelShowing(page, "1. Syarat"));
        } else {
            QCOMPARE(sections.size(), 2);
            QCOMPARE(sections[0]->heading()->text(), QString("1. Syarat"));
            QCOMPARE(sections[0]->text(), expected[0]);
            QCOMPARE(sections[1]->heading()->text(), QString("2. Ketentuan"));
            QCOMPARE(sections[1]->text(), expected[1]);
            QVERIFY(!labelShowing(page, "Konten syarat dan ketentuan tidak tersedia."));
        }
    }

    // A long text is read from the keyboard: PageDown and PageUp scroll it a screen at a time
    // from the page's one control, its back button (the scroll area takes no focus).
    void longTextsScrollWithThePageKeys_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("privacy") << "/profile/privacy";
        QTest::newRow("terms") << "/profile/term";
    }
    void longTextsScrollWithThePageKeys() {
        QFETCH(QString, route);
        QString paragraphs;
        // Eighty paragraphs make the text taller than the page, so its scroll bar has a maximum
        // above zero on both routes.
        for (int i = 0; i < 80; ++i) {
            paragraphs += QStringLiteral("<p>Paragraf %1 dari teks yang panjang.</p>").arg(i);
        }
        fixture.service.reset();
        QTemporaryDir dir;
        // The terms record holds the long text as its term and an empty condition.
        QVERIFY(startServiceWith({privacy(paragraphs, true)}, {terms(paragraphs, "", true)}, dir));
        QVERIFY(fixture.signIn());
        // The static_cast gives both branches of the conditional the common type AccountPage*.
        AccountPage* page = route == "/profile/privacy"
                                ? static_cast<AccountPage*>(openLoaded<PrivacyPolicyView>(route))
                                : openLoaded<TermAndConditionView>(route);
        QVERIFY(page);
        QScrollArea* text = nullptr;
        // The last visible scroll area that has something to scroll is taken; areas whose content
        // fits are ignored.
        for (QScrollArea* area : page->findChildren<QScrollArea*>()) {
            if (area->isVisible() && area->verticalScrollBar()->maximum() > 0) {
                text = area;
            }
        }
        QVERIFY(text);
        QScrollBar* bar = text->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && page->isAncestorOf(focus));
        // Focus is inside the page but outside the scroll area, so the keys can only scroll the
        // text if the page forwards them.
        QVERIFY(!text->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_PageDown);
        // One PageDown moves one page step, capped at the end: with a step of 250 and a maximum of
        // 900 the value is 250, and with a maximum of 100 it is 100.
        QCOMPARE(bar->value(), std::min(bar->pageStep(), bar->maximum()));
        QTest::keyClick(focus, Qt::Key_PageDown);
        QVERIFY(bar->value() > bar->pageStep() || bar->value() == bar->maximum());
        QTest::keyClick(focus, Qt::Key_PageUp);
        QTest::keyClick(focus, Qt::Key_PageUp);
        // Two PageUp presses bring the value back to 0 even when the second PageDown was cut short
        // at the maximum.
        QCOMPARE(bar->value(), 0);
    }

    void aPageClosedBeforeItsFirstFrameLoadsNothing() {
        QVERIFY(fixture.signIn());
        ServiceRequestLog log;
        // Both pages are pushed and popped in the same turn, with no event processing in between,
        // so neither reaches the first frame that starts its load.
        fixture.navigator().pushNamed("/profile/privacy");
        fixture.navigator().pushNamed("/profile/term");
        fixture.navigator().pop();
        fixture.navigator().pop();
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(log.count("GET", "/api/privacy/getAll"), 0);
        QCOMPARE(log.count("GET", "/api/term-condition/getAll"), 0);
        QCOMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
    }

    // Offline, a page says why its text is missing and offers "Coba Lagi"; it never claims that
    // there is no text.
    void failedLoadsSayWhyWithARetry() {
        QVERIFY(fixture.signIn());
        // The service goes away: both loads fail with no reply at all.
        fixture.service.reset();
        auto* privacyPage = openLoaded<PrivacyPolicyView>("/profile/privacy");
        QVERIFY(privacyPage);
        // QTRY_VERIFY is needed because the failure view only appears once the failed request has
        // ended.
        QTRY_VERIFY(privacyPage->listView()->failureView());
        QVERIFY(!privacyPage->listView()->failureView()->text().isEmpty());
        QVERIFY(privacyPage->listView()->failureView()->retryButton());
        // A failure must not be shown as though the text were empty.
        QVERIFY(!labelShowing(privacyPage, "Konten kebijakan privasi tidak tersedia."));
        // The privacy page is popped first, so the terms page is the top page that openLoaded
        // casts.
        fixture.navigator().pop();
        auto* termsPage = openLoaded<TermAndConditionView>("/profile/term");
        QVERIFY(termsPage);
        QTRY_VERIFY(termsPage->listView()->failureView());
        QVERIFY(termsPage->listView()->failureView()->retryButton());
        QVERIFY(!labelShowing(termsPage, "Konten syarat dan ketentuan tidak tersedia."));
        // The failure is reported on the page itself, never in a snack bar.
        QVERIFY(!fixture.snackBars().isShowing());
    }

    void aFailedReloadKeepsTheEarlierText() {
        QVERIFY(fixture.signIn());
        auto* first = openLoaded<PrivacyPolicyView>("/profile/privacy");
        QVERIFY(first);
        const std::optional<QString> text = first->shownText();
        QVERIFY(text);
        fixture.navigator().pop();
        // No service answers the second opening, so any text it shows comes from what the first
        // page loaded.
        fixture.service.reset();
        auto* again = openLoaded<PrivacyPolicyView>("/profile/privacy");
        QVERIFY(again);
        QCOMPARE(again->shownText(), text);
    }
};

QTEST_MAIN(PrivacyTermsTest)
#include "tst_privacy_terms.moc"
