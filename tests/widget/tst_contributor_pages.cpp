/*
 * Drives the contributor tab, the per-team grid pages, the search page and the details page
 * against a development service started fresh for each test. It reads a temporary copy of the demo
 * data whose contributor list is rewritten once, in initTestCase. That list holds three lecturers
 * (one typed "Lecturer"), 22 "velora" members with ids 4 to 25, and one reviewer who belongs to
 * neither team. Tests push pages onto the harness navigator, wait until ContributorProvider has
 * finished loading, then check rows, paging, search results and details. The failure tests sign in
 * again behind a local FaultProxy and close the fixture and clear its proxy before that proxy is
 * destroyed at the end of the test.
 */
#include "features/contributor/views/contributor_details_view.h"
#include "features/contributor/views/contributor_search_view.h"
#include "features/contributor/views/contributor_see_all_veiw.h"
#include "features/contributor/views/contributor_view.h"
#include "features/contributor/widgets/contributor_card.h"
#include "features/contributor/widgets/contributor_card_row.h"
#include "features/contributor/widgets/contributor_grid_page.h"
#include "features/contributor/widgets/contributor_section.h"
#include "features/contributor/widgets/contributor_tile.h"
#include "features/contributor/widgets/detail_block.h"
#include "features/contributor/widgets/summary_html_view.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/html/html_text_document.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/network_picture.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/retry_message_view.h"
#include "presentation/widgets/search_field.h"
#include "presentation/widgets/swipe_page_view.h"
#include "support/client_requests.h"
#include "support/fault_proxy.h"
#include "support/signed_in_student.h"
#include "support/ui_driving.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

// Builds one contributor record with the field names of the service's JSON; ids are written as
// strings, biography is empty and picture is empty unless given.
QJsonObject contributor(int id, const QString& type, const QString& name,
                        const QString& picture = {}) {
    return {{"book_contributor_id", QString::number(id)},
            {"major_id", "1"},
            {"book_id", "1"},
            {"book_contributor_type", type},
            {"book_contributor_role", "Penulis materi"},
            {"full_name", name},
            {"biography", ""},
            {"profile_picture", picture},
            {"is_active", true}};
}

// Collects full names in card order, so comparisons also check the order of a row.
QStringList namesOf(const QList<ContributorCard*>& cards) {
    QStringList names;
    for (const ContributorCard* card : cards) {
        names << card->contributor().fullName;
    }
    return names;
}

// Same as namesOf for any tile type with contributor(), used for the search page's cards.
template <typename Tile> QStringList tileNames(const QList<Tile*>& tiles) {
    QStringList names;
    for (const Tile* tile : tiles) {
        names << tile->contributor().fullName;
    }
    return names;
}

} // namespace

// The contributor pages driven against the development service, with the demo teams plus
// enough product-team members for two pages and one contributor of neither team.
class ContributorPagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir data;
    SignInFixture fixture;
    // 22 is one more than the 21 cells of a grid page, so the team's see-all view needs two pages,
    // the second with a single cell.
    static constexpr int kVeloraMembers = 22;

    Navigator& navigator() const { return fixture.harness->navigator(); }
    ContributorProvider& provider() const {
        return fixture.harness->state().read<ContributorProvider>();
    }

    // Pushed without a route name; a test may push a second tab over the first to trigger a new
    // load.
    ContributorView* openTab() {
        auto* tab = new ContributorView;
        navigator().push(tab);
        return tab;
    }

    // Loaded means the team section exists, the provider is idle and the team row holds all 22
    // members; a partial row does not count.
    bool tabLoaded(ContributorView* tab) const {
        return tab->veloraSection() && !provider().isLoading() &&
               tab->veloraSection()->row()->cards().size() == kVeloraMembers;
    }

    // Null when the top page is of another type.
    template <typename Page> Page* top() const {
        return qobject_cast<Page*>(navigator().topPage());
    }

    // Signed in again, the client now talking to the service through `faults`.
    bool signInBehind(FaultProxy& faults) {
        // The current session is closed before switching. The proxy is started against the service
        // and set on the fixture before signing in, so the new session talks through it.
        fixture.close();
        if (!faults.start(*fixture.service)) {
            return false;
        }
        fixture.proxy = &faults;
        return signInStudent(fixture);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(data.isValid());
        // Copying keeps the rewrite of contributors.json away from the shared demo directory.
        QVERIFY(copyDemoData(QStringLiteral(VELORA_DEVSERVICE_DATA_DIR), data.path()));
        QJsonArray list{
            contributor(1, "lecturer", "Dr. Ratna Wulandari, M.Kom.", "dosen_1.png"),
            contributor(2, "lecturer", "Ir. Hendra Saputra, M.T.", "dosen_2.png"),
            contributor(3, "Lecturer", "Siti Aminah, S.Kom., M.Cs.", "dosen_3.png"),
            contributor(4, "velora", "Bagus Pratama", "tim_1.png"),
            contributor(5, "velora", "Dewi Lestari", "tim_2.png"),
            contributor(6, "velora", "Agus Setiawan", "tim_3.png"),
        };
        // Ids 7 up to 25 (the bound is 4 + 22 = 26), nineteen members named "Anggota Tim 7"
        // onward, which with the three above make 22.
        for (int id = 7; id < 4 + kVeloraMembers; ++id) {
            list.append(contributor(id, "velora", QStringLiteral("Anggota Tim %1").arg(id)));
        }
        // Type "reviewer" matches neither team; id 50 leaves it last in the list.
        list.append(contributor(50, "reviewer", "Rina Penelaah"));
        QVERIFY(writeJsonList(data.filePath("contributors.json"), list));
    }

    void init() {
        // A fresh service for every test, so no state from an earlier test's requests carries
        // over.
        fixture.service = std::make_unique<dev::DevService>();
        fixture.service->setDataDir(data.path());
        QVERIFY2(fixture.service->start(), qPrintable(fixture.service->errorString()));
        QVERIFY(signInStudent(fixture));
    }

    void cleanup() {
        fixture.close();
        fixture.service.reset();
    }

    void tabShowsTheTwoTeams() {
        ContributorView* tab = openTab();
        // Waits both for the tab to be loaded and for the client to have no request pending.
        QVERIFY(waitClientQuiet([this, tab] { return tabLoaded(tab); }));
        QCOMPARE(tab->appBar()->title(), "Tim Kontributor");
        QVERIFY(!tab->listView()->failureView());
        // A type written with a capital is still the lecturers'; a third type is in neither row.
        QCOMPARE(namesOf(tab->lecturerSection()->row()->cards()),
                 (QStringList{"Dr. Ratna Wulandari, M.Kom.", "Ir. Hendra Saputra, M.T.",
                              "Siti Aminah, S.Kom., M.Cs."}));
        const QStringList velora = namesOf(tab->veloraSection()->row()->cards());
        QCOMPARE(velora.first(), "Bagus Pratama");
        QVERIFY(!velora.contains("Rina Penelaah"));
        for (const char* text :
             {"Tim Dosen", "Lihat tim dosen yang berkontribusi bersama VELORAAPPS", "Tim VELORA",
              "Lihat tim VELORA yang berkontribusi dibalik layar"}) {
            QTRY_VERIFY2(shownLabel(tab, text), text);
        }

        press(tab->veloraSection()->seeAllButton());
        QCOMPARE(navigator().routeNames().last(), "/contributor/all");
        // The see-all page is opened with the team type as its QString route argument.
        QCOMPARE(*std::any_cast<QString>(&Navigator::settingsOf(navigator().topPage())->argument),
                 "velora");
        navigator().pop();
        // The app bar's search button is found by its object name.
        press(findVisible<QToolButton>(tab->appBar(), ContributorView::kSearchName));
        QCOMPARE(navigator().routeNames().last(), "/contributor/search");
    }

    void teamPagesSplitBy21_data() {
        QTest::addColumn<QString>("team");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("firstPageCells");
        QTest::addColumn<int>("lastPageCells");
        // Rows: 22 members give 2 pages of 21 and 1; 3 lecturers fit one page; "tamu", a type
        // nobody has, still gives one empty page with the plain title.
        QTest::newRow("22 members: two pages") << "velora"
                                               << "Kontributor VELORA" << 2 << 21 << 1;
        QTest::newRow("3 members: one page") << "lecturer"
                                             << "Kontributor Dosen" << 1 << 3 << 3;
        QTest::newRow("no members: one empty page") << "tamu"
                                                    << "Kontributor" << 1 << 0 << 0;
    }

    void teamPagesSplitBy21() {
        QFETCH(QString, team);
        QFETCH(QString, title);
        QFETCH(int, pages);
        QFETCH(int, firstPageCells);
        QFETCH(int, lastPageCells);
        navigator().pushNamed("/contributor/all", team);
        auto* page = top<ContributorSeeAllVeiw>();
        QVERIFY(page);
        // Waits until the page shows the requested team and the provider has loaded a non-empty
        // list, up to 10000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(page->team() == team && !provider().isLoading() &&
                                     !provider().contributors().isEmpty(),
                                 10000);
        QCOMPARE(page->appBar()->title(), title);
        const QString first = QStringLiteral("1 / %1 halaman").arg(pages);
        QTRY_COMPARE(page->pageIndicator()->text(), first);
        // Returns -1 when the pager has no page at that index or the page holds no grid, keeping
        // that apart from an empty grid's 0.
        auto cellsOn = [page](int index) {
            auto* grid = page->pager()->page(index)
                             ? page->pager()->page(index)->findChild<ContributorGridPage*>()
                             : nullptr;
            return grid ? static_cast<int>(grid->tiles().size()) : -1;
        };
        QTRY_COMPARE(cellsOn(0), firstPageCells);
        // hasOnPressed false means the button has no action; on the first page "previous" has
        // none.
        QVERIFY(!page->prevButton()->hasOnPressed());
        QCOMPARE(page->nextButton()->hasOnPressed(), pages > 1);
        if (pages == 1) {
            return;
        }
        press(page->nextButton());
        QTRY_COMPARE(page->pageIndicator()->text(), QStringLiteral("2 / %1 halaman").arg(pages));
        QTRY_COMPARE(cellsOn(1), lastPageCells);
        QVERIFY(page->prevButton()->hasOnPressed());
        QVERIFY(!page->nextButton()->hasOnPressed());
        // Swiping turns the pages as well.
        QTRY_VERIFY(!page->pager()->isAnimating());
        swipe(page->pager(), 0.5);
        QTRY_COMPARE(page->pageIndicator()->text(), first);
        QCOMPARE(page->currentPageIndex(), 0);
    }

    // At any window width each cell holds its whole tile: the picture, then the name on up to
    // two lines and the role and team under it, nothing drawn over the picture or cut off.
    void gridCellsFitTheirContentAtEveryWidth_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 480;
        QTest::newRow("nominal window") << 800;
        QTest::newRow("wide") << 1280;
        QTest::newRow("full HD") << 1920;
    }
    void gridCellsFitTheirContentAtEveryWidth() {
        QFETCH(int, width);
        QList<ContributorModel> members;
        // Nine members alternate a short name (even i) and a long one (odd i), so every grid row
        // mixes one-line and wrapped names.
        for (int i = 0; i < 9; ++i) {
            ContributorModel member;
            member.bookContributorId = QString::number(i);
            member.fullName =
                i % 2 ? QStringLiteral("Prof. Dr. Ir. Bambang Setiawan Wicaksono, M.Kom.")
                      : QStringLiteral("Ani");
            member.bookContributorRole = QStringLiteral("Penulis Materi");
            member.bookContributorType = QStringLiteral("lecturer");
            members << member;
        }
        ContributorGridPage grid(members);
        // The grid gets exactly its height for that width, so no spare height can hide a squeezed
        // tile.
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        for (ContributorTile* tile : grid.tiles()) {
            const QRect cell = tile->rect();
            int pictureBottom = 0;
            // Only the tile's direct children are its parts; their geometries are in tile
            // coordinates, like cell.
            for (QWidget* part :
                 tile->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                QVERIFY2(cell.contains(part->geometry()),
                         qPrintable(QStringLiteral("%1 leaves a %2 wide cell")
                                        .arg(part->metaObject()->className())
                                        .arg(width)));
                // No part may be shorter than its minimum size hint, nor than its own height for
                // its width.
                QVERIFY(part->height() >= part->minimumSizeHint().height());
                if (part->hasHeightForWidth()) {
                    QVERIFY2(part->height() >= part->heightForWidth(part->width()),
                             qPrintable(QStringLiteral("%1 squeezed to %2 px")
                                            .arg(part->metaObject()->className())
                                            .arg(part->height())));
                }
                // Parts are checked in child order: once the picture is seen, every later text
                // part must start below its bottom; parts before it need only start below 0.
                if (qobject_cast<NetworkPicture*>(part)) {
                    pictureBottom = part->geometry().bottom();
                } else {
                    QVERIFY2(part->geometry().top() > pictureBottom,
                             "a text is drawn over the picture");
                }
            }
            const auto* name = tile->findChild<ElidedLabel*>();
            QVERIFY(name);
            // Long names wrap to at most two lines.
            QCOMPARE(name->maxLines(), 2);
        }
    }

    void gridCellOpensDetailsOnTop() {
        navigator().pushNamed("/contributor/all", QString("lecturer"));
        auto* page = top<ContributorSeeAllVeiw>();
        QTRY_VERIFY_WITH_TIMEOUT(
            page->pager()->page(0) &&
                page->pager()->page(0)->findChildren<ContributorTile*>().size() == 3,
            10000);
        const int depth = navigator().depth();
        // The second tile is the second lecturer in list order.
        press(page->pager()->page(0)->findChildren<ContributorTile*>().at(1));
        QCOMPARE(navigator().depth(), depth + 1);
        QCOMPARE(top<ContributorDetailsView>()->contributor().fullName, "Ir. Hendra Saputra, M.T.");
    }

    void searchFindsByNameInAnyTeam() {
        navigator().pushNamed("/contributor/search");
        auto* search = top<ContributorSearchView>();
        QVERIFY(search);
        // 3 lecturers, 22 team members and the reviewer: 26 in all.
        const int everyone = 3 + kVeloraMembers + 1;
        QTRY_COMPARE_WITH_TIMEOUT(search->cards().size(), everyone, 10000);
        QLineEdit* edit = search->searchField()->lineEdit();
        QCOMPARE(edit->placeholderText(), "Cari Kontributor");
        QTRY_VERIFY(edit->hasFocus());
        QVERIFY(!search->searchField()->clearButton()->isVisible());

        // Upper-case input finds "Rina Penelaah", so matching ignores case and covers every team.
        typeInto(edit, "PENELAAH");
        QTRY_COMPARE(tileNames(search->cards()), QStringList{"Rina Penelaah"});
        QVERIFY(search->searchField()->clearButton()->isVisible());
        // With "x" typed no name matches, and the page shows its not-found text.
        typeInto(edit, "x");
        QTRY_VERIFY(search->isShowingNotFound());
        QTRY_VERIFY(shownLabel(search, "Pencarian Tidak Ditemukan"));

        // The clear button empties both the field and the provider's query and hides itself.
        press(search->searchField()->clearButton());
        QTRY_COMPARE(search->cards().size(), everyone);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(provider().searchQuery(), QString());
        QVERIFY(!search->searchField()->clearButton()->isVisible());

        // A card opens the details on top of the search page.
        typeInto(edit, "dewi");
        QTRY_COMPARE(tileNames(search->cards()), QStringList{"Dewi Lestari"});
        press(search->cards().first());
        QCOMPARE(top<ContributorDetailsView>()->contributor().fullName, "Dewi Lestari");
        navigator().pop();
        navigator().pop();

        // Opened again, the page starts with an empty field and the whole list.
        QCOMPARE(provider().searchQuery(), "dewi");
        navigator().pushNamed("/contributor/search");
        auto* again = top<ContributorSearchView>();
        QTRY_COMPARE(again->cards().size(), everyone);
        QCOMPARE(again->searchField()->text(), QString());
        QCOMPARE(provider().searchQuery(), QString());
    }

    void detailsShowRecordsAndTheSameTeam() {
        ContributorView* tab = openTab();
        // Every load has ended: no late reply rebuilds the rows under the press.
        QVERIFY(waitClientQuiet([this, tab] { return tabLoaded(tab); }));
        press(tab->lecturerSection()->row()->cards().first());
        auto* details = top<ContributorDetailsView>();
        QVERIFY(details);
        QCOMPARE(navigator().routeNames().last(), "/contributor/details");
        QCOMPARE(details->accessibleName(), "Detail Kontributor");
        QStringList headings;
        // Six blocks arrive after the detail reply: the three headings twice over.
        QTRY_COMPARE_WITH_TIMEOUT(details->detailBlocks().size(), 6, 10000);
        for (const DetailBlock* block : details->detailBlocks()) {
            headings << block->heading();
        }
        QCOMPARE(headings, (QStringList{"Rangkuman", "Pendidikan", "Pengalaman", "Rangkuman",
                                        "Pendidikan", "Pengalaman"}));
        auto* summary = details->findChild<SummaryHtmlView*>();
        QVERIFY(summary->plainText().contains("Mengajar Pemrograman Dasar dan Algoritma."));
        QVERIFY(!summary->textBlocks().isEmpty());
        // The first summary block is justified.
        QCOMPARE(summary->textBlocks().first()->document()->begin().blockFormat().alignment(),
                 Qt::AlignJustify);
        // The heading uses the type as stored, so the first lecturer gives "lecturer", while id 3,
        // stored as "Lecturer", gives the capital later. The row lists the team without the
        // contributor shown.
        QCOMPARE(details->teamHeading()->text(), "Tim lecturer Lainnya");
        QCOMPARE(namesOf(details->teamRow()->cards()),
                 (QStringList{"Ir. Hendra Saputra, M.T.", "Siti Aminah, S.Kom., M.Cs."}));

        // A colleague's card replaces the page; back returns to the tab.
        const int depth = navigator().depth();
        // The second colleague card is Siti Aminah, id 3; her page replaces the current one, so
        // the depth stays the same.
        press(details->teamRow()->cards().at(1));
        QTRY_VERIFY(top<ContributorDetailsView>() &&
                    top<ContributorDetailsView>()->contributor().bookContributorId == "3");
        QCOMPARE(navigator().depth(), depth);
        QTRY_VERIFY(top<ContributorDetailsView>()->teamHeading());
        QCOMPARE(top<ContributorDetailsView>()->teamHeading()->text(), "Tim Lecturer Lainnya");
        navigator().pop();
        QCOMPARE(navigator().topPage(), tab);
    }

    void detailsWithoutColleaguesOrRecords() {
        QTRY_VERIFY_WITH_TIMEOUT(!provider().isLoading() && !provider().contributors().isEmpty(),
                                 10000);
        // The provider keeps the order of the JSON list, where the reviewer comes last.
        ContributorModel reviewer = provider().contributors().last();
        QCOMPARE(reviewer.fullName, "Rina Penelaah");
        navigator().pushNamed("/contributor/details", reviewer);
        auto* details = top<ContributorDetailsView>();
        QVERIFY(details);
        // The spy starts after the push and waits for the provider's next change, taken as the
        // detail reply.
        QSignalSpy changed(&provider(), &ContributorProvider::changed);
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 10000); // the detail reply
        QVERIFY(details->detailBlocks().isEmpty());
        QVERIFY(!details->teamHeading());
        QVERIFY(!details->teamRow());
    }

    void failedListLoadShowsItsTextAndTriesAgain() {
        FaultProxy faults;
        QVERIFY(signInBehind(faults));
        // Every list request gets a 503 from the proxy until the rules are cleared.
        faults.add(FaultRule::answer("GET", "/api/book-contributor/getAll", 503));
        ContributorView* tab = openTab();
        QTRY_VERIFY_WITH_TIMEOUT(tab->listView()->failureView(), 10000);
        QCOMPARE(tab->listView()->failureView()->text(),
                 QStringLiteral("Gagal memuat kontributor: Layanan sedang bermasalah. Coba lagi "
                                "beberapa saat lagi."));
        // Under the title bar, with its search, and never "nobody there".
        QVERIFY(tab->appBar() && tab->appBar()->isVisible());
        // With the load failed, no team section is built.
        QVERIFY(!tab->lecturerSection());
        QVERIFY(!shownLabel(tab, "Pencarian Tidak Ditemukan"));

        // Chosen again with an empty list, the tab loads again.
        QSignalSpy changed(&provider(), &ContributorProvider::changed);
        // A second tab over the first starts another load; two changes mean that load ran and
        // failed as well.
        ContributorView* again = openTab();
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 2, 10000);
        QTRY_VERIFY(again->listView()->failureView());

        // "Coba Lagi" once the service answers brings the teams.
        faults.clearRules();
        // The rules were cleared just before, so the retry reaches the service.
        press(again->listView()->failureView()->retryButton());
        QVERIFY(waitClientQuiet([this, again] { return tabLoaded(again); }));
        QCOMPARE(again->lecturerSection()->row()->cards().size(), 3);
        // Closing and clearing fixture.proxy before return, since faults is destroyed when the
        // function ends.
        fixture.close();
        fixture.proxy = nullptr;
    }

    // While the list loads the search shows a spinner, after a failure the failure: never
    // "Pencarian Tidak Ditemukan".
    void contributorSearchNeverCallsAFailureNotFound() {
        FaultProxy faults;
        QVERIFY(signInBehind(faults));
        faults.add(FaultRule::answer("GET", "/api/book-contributor/getAll", 503));
        navigator().pushNamed("/contributor/search");
        auto* search = top<ContributorSearchView>();
        QVERIFY(search);
        QTRY_VERIFY_WITH_TIMEOUT(search->listView()->failureView(), 10000);
        QVERIFY(!search->isShowingNotFound());
        QVERIFY(!shownLabel(search, "Pencarian Tidak Ditemukan"));
        faults.clearRules();
        press(search->listView()->failureView()->retryButton());
        QTRY_VERIFY_WITH_TIMEOUT(!search->cards().isEmpty(), 10000);
        fixture.close();
        fixture.proxy = nullptr;
    }

    void failedDetailLoadShowsNoBlocks() {
        ContributorView* tab = openTab();
        QVERIFY(waitClientQuiet([this, tab] { return tabLoaded(tab); }));
        // Destroying the service after the list has loaded makes only the detail request fail.
        fixture.service.reset();
        QSignalSpy changed(&provider(), &ContributorProvider::changed);
        press(tab->lecturerSection()->row()->cards().first());
        auto* details = top<ContributorDetailsView>();
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 10000);
        QVERIFY(details->detailBlocks().isEmpty());
        // The failure is said where the blocks go, with "Coba Lagi"; the team row stays.
        QTRY_VERIFY(details->detailsView()->failureView());
        QVERIFY(details->teamRow());
        // The team row comes from the list already loaded, so both colleagues are still shown.
        QCOMPARE(details->teamRow()->cards().size(), 2);
        navigator().pop();
        // The failed detail load leaves the tab's loaded list untouched.
        QVERIFY(!tab->listView()->failureView());
        QCOMPARE(tab->lecturerSection()->row()->cards().size(), 3);
    }
};

QTEST_MAIN(ContributorPagesTest)
#include "tst_contributor_pages.moc"
