#include "core/async/fire_and_forget.h"
#include "features/contributor/views/contributor_search_view.h"
#include "features/contributor/views/contributor_view.h"
#include "features/contributor/widgets/contributor_card_row.h"
#include "features/contributor/widgets/contributor_section.h"
#include "features/main/activity/views/activity_view.h"
#include "features/main/home/views/home_view.h"
#include "features/profile/privacy_policy/views/privacy_policy_view.h"
#include "features/profile/term_and_condition/views/term_and_condition_view.h"
#include "features/search/views/search_view.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/refresh_failed_bar.h"
#include "presentation/widgets/retry_message_view.h"
#include "support/client_requests.h"
#include "support/fault_proxy.h"
#include "support/main_shell_fixture.h"
#include "support/ui_driving.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <functional>

using namespace velora;
using namespace velora::test;

namespace {

enum class Scenario {
    FirstLoadFails,          // every load of the list fails from the start
    ShownAgainAfterAFailure, // the first load failed; the student comes back to the page
    ReloadFails,             // a good load, then a reload that fails
    LoadsNothing,            // a good load that finds nothing
    LoadsRows,               // a good load with rows
};

using Shown = ListLoadStatus::Shown;

// One page of the table: how to reach it, which requests feed its list, how to read what it
// shows, how to load it again after a good load and how to come back to it.
struct PageCase {
    QStringList paths;
    std::function<QWidget*(MainShellFixture&)> open;
    std::function<ListLoadView*(QWidget*)> list;
    // How many things the page lists (rows, cards, texts).
    std::function<int(QWidget*)> count;
    // Loads the list again after a good load; returns the page then on screen.
    std::function<QWidget*(MainShellFixture&, QWidget*)> reload;
    // Leaves the page and comes back to it; returns the page then on screen.
    std::function<QWidget*(MainShellFixture&, QWidget*)> revisit;
    // What a good load that finds nothing shows: blank, the page's text, or its empty frame.
    Shown emptyShown = Shown::Empty;
    QString emptyText;
};

const QString kEmptyData = QStringLiteral(R"({"data":[]})");

QWidget* tabPage(MainShellFixture& fixture, int index) {
    if (!fixture.mainView()) {
        return nullptr;
    }
    if (fixture.mainView()->selectedIndex() != index) {
        fixture.mainView()->_onItemTapped(index);
    }
    return fixture.mainView()->currentPage();
}

QWidget* openTab(MainShellFixture& fixture, int index) {
    return fixture.openMain() ? tabPage(fixture, index) : nullptr;
}

QWidget* openRoute(MainShellFixture& fixture, const QString& route) {
    if (!fixture.openMain()) {
        return nullptr;
    }
    fixture.harness->navigator().pushNamed(route);
    return fixture.harness->navigator().topPage();
}

// Another tab and back: the tab page is made anew.
QWidget* backToTab(MainShellFixture& fixture, int index) {
    tabPage(fixture, index == 0 ? 1 : 0);
    return tabPage(fixture, index);
}

// A page pushed over it and closed again.
QWidget* coverAndUncover(MainShellFixture& fixture, QWidget* page) {
    fixture.harness->navigator().pushNamed(QStringLiteral("/notification"));
    fixture.harness->navigator().pop();
    return page;
}

QWidget* reopenRoute(MainShellFixture& fixture, const QString& route) {
    fixture.harness->navigator().pop();
    fixture.harness->navigator().pushNamed(route);
    return fixture.harness->navigator().topPage();
}

template <typename Page> Page* as(QWidget* page) {
    return qobject_cast<Page*>(page);
}

ContributorProvider& contributors(MainShellFixture& fixture) {
    return fixture.harness->state().read<ContributorProvider>();
}

QWidget* reloadContributors(MainShellFixture& fixture, QWidget* page) {
    fireAndForget(contributors(fixture).fetchContributors());
    return page;
}

const QStringList kBookAndExamPaths{
    "/api/book/findByMajorId/*",           "/api/book-read-session/findByUserId/*",
    "/api/exam/findByMajorId/*",           "/api/exam-session/getAll",
    "/api/exam-submission/findByUserId/*",
};

const QMap<QString, PageCase>& pages() {
    static const QMap<QString, PageCase> table{
        {"home",
         {kBookAndExamPaths, [](MainShellFixture& f) { return openTab(f, 0); },
          [](QWidget* p) { return as<HomeView>(p)->rowsView(); },
          [](QWidget* p) { return int(as<HomeView>(p)->rows().size()); },
          [](MainShellFixture&, QWidget* p) {
              as<HomeView>(p)->scrollArea()->refresh();
              return p;
          },
          [](MainShellFixture& f, QWidget*) { return backToTab(f, 0); }, Shown::Empty, ""}},
        {"activity",
         {kBookAndExamPaths, [](MainShellFixture& f) { return openTab(f, 1); },
          [](QWidget* p) { return as<ActivityView>(p)->listView(); },
          [](QWidget* p) { return int(as<ActivityView>(p)->sections().size()); },
          [](MainShellFixture&, QWidget* p) {
              as<ActivityView>(p)->scrollArea()->refresh();
              return p;
          },
          [](MainShellFixture& f, QWidget*) { return backToTab(f, 1); }, Shown::Empty,
          ActivityView::kEmptyText}},
        {"contributors",
         {{"/api/book-contributor/getAll"},
          [](MainShellFixture& f) { return openTab(f, 2); },
          [](QWidget* p) { return as<ContributorView>(p)->listView(); },
          [](QWidget* p) {
              auto* tab = as<ContributorView>(p);
              return tab->lecturerSection() ? int(tab->lecturerSection()->row()->cards().size() +
                                                  tab->veloraSection()->row()->cards().size())
                                            : 0;
          },
          &reloadContributors,
          [](MainShellFixture& f, QWidget*) { return backToTab(f, 2); },
          // A list that loaded empty still shows both teams, without members.
          Shown::Rows,
          ""}},
        {"contributor search",
         {{"/api/book-contributor/getAll"},
          [](MainShellFixture& f) { return openRoute(f, "/contributor/search"); },
          [](QWidget* p) { return as<ContributorSearchView>(p)->listView(); },
          [](QWidget* p) { return int(as<ContributorSearchView>(p)->cards().size()); },
          &reloadContributors,
          &coverAndUncover,
          Shown::Empty,
          ContributorSearchView::kNotFoundText}},
        {"search page",
         {{"/api/book/findByMajorId/*", "/api/exam/findByMajorId/*"},
          [](MainShellFixture& f) { return openRoute(f, "/search"); },
          [](QWidget* p) { return as<SearchView>(p)->listView(); },
          [](QWidget* p) { return int(as<SearchView>(p)->hitCards().size()); },
          [](MainShellFixture&, QWidget* p) {
              as<SearchView>(p)->results()->refresh();
              return p;
          },
          &coverAndUncover,
          Shown::Empty,
          ""}},
        {"privacy",
         {{"/api/privacy/getAll"},
          [](MainShellFixture& f) { return openRoute(f, "/profile/privacy"); },
          [](QWidget* p) { return as<PrivacyPolicyView>(p)->listView(); },
          [](QWidget* p) { return as<PrivacyPolicyView>(p)->shownText() ? 1 : 0; },
          [](MainShellFixture& f, QWidget*) { return reopenRoute(f, "/profile/privacy"); },
          &coverAndUncover,
          Shown::Rows,
          PrivacyPolicyView::kMissingText}},
        {"terms",
         {{"/api/term-condition/getAll"},
          [](MainShellFixture& f) { return openRoute(f, "/profile/term"); },
          [](QWidget* p) { return as<TermAndConditionView>(p)->listView(); },
          [](QWidget* p) { return as<TermAndConditionView>(p)->shownTexts() ? 1 : 0; },
          [](MainShellFixture& f, QWidget*) { return reopenRoute(f, "/profile/term"); },
          &coverAndUncover,
          Shown::Rows,
          TermAndConditionView::kMissingText}},
    };
    return table;
}

// Whether a label showing exactly `text` is on screen under `root`.
bool showsText(QWidget* root, const QString& text) {
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text) {
            return true;
        }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Scenario)

// Every page that lists what the service holds, under a failing, an empty and a good service:
// a failure is never shown as "nothing there", a failed reload keeps what was shown, and
// "Coba Lagi" brings the rows back once the service answers.
class PageLoadStatesTest : public QObject {
    Q_OBJECT

    MainShellFixture fixture;
    std::unique_ptr<FaultProxy> faults;

    void addRules(const QStringList& paths, int status, const QString& body) {
        for (const QString& path : paths) {
            faults->add(FaultRule::answer("GET", path, status, body.toUtf8()));
        }
    }

    // Waits until every load has ended and the list shows something other than "busy".
    static bool settled(const PageCase& page, QWidget*& shown) {
        return waitClientQuiet([&] { return page.list(shown)->shown() != Shown::Loading; });
    }

private Q_SLOTS:
    void init() {
        faults = std::make_unique<FaultProxy>();
        QString error;
        QVERIFY2(fixture.startServiceBehind(*faults, &error), qPrintable(error));
    }

    void cleanup() {
        fixture.close();
        fixture.proxy = nullptr;
        faults.reset();
        fixture.service.reset();
    }

    void pageUnderTheService_data() {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<Scenario>("scenario");
        const std::pair<Scenario, const char*> scenarios[] = {
            {Scenario::FirstLoadFails, "first load fails"},
            {Scenario::ShownAgainAfterAFailure, "shown again after a failed load"},
            {Scenario::ReloadFails, "reload fails after a good load"},
            {Scenario::LoadsNothing, "good load with nothing"},
            {Scenario::LoadsRows, "good load with rows"},
        };
        for (const QString& name : pages().keys()) {
            for (const auto& [scenario, label] : scenarios) {
                QTest::newRow(qPrintable(name + ": " + label)) << name << scenario;
            }
        }
    }

    void pageUnderTheService() {
        QFETCH(QString, pageName);
        QFETCH(Scenario, scenario);
        const PageCase page = pages().value(pageName);
        const bool failsFirst =
            scenario == Scenario::FirstLoadFails || scenario == Scenario::ShownAgainAfterAFailure;
        if (failsFirst) {
            addRules(page.paths, 503, QStringLiteral(R"({"message":"down"})"));
        } else if (scenario == Scenario::LoadsNothing) {
            addRules(page.paths, 200, kEmptyData);
        }
        QWidget* shown = page.open(fixture);
        QVERIFY(shown);
        QVERIFY(settled(page, shown));
        ListLoadView* list = page.list(shown);

        if (failsFirst) {
            // The failure in words with "Coba Lagi", never an empty list.
            QCOMPARE(list->shown(), Shown::Failed);
            QCOMPARE(page.count(shown), 0);
            QVERIFY(list->failureView() && list->failureView()->isVisible());
            QVERIFY(!list->failureView()->text().isEmpty());
            QVERIFY(!list->emptyView());
            if (!page.emptyText.isEmpty()) {
                QVERIFY(!showsText(shown, page.emptyText));
            }
            faults->clearRules();
            if (scenario == Scenario::FirstLoadFails) {
                QCOMPARE(list->failureView()->retryButton()->text(), QString("Coba Lagi"));
                press(list->failureView()->retryButton());
            } else {
                shown = page.revisit(fixture, shown);
                QVERIFY(shown);
            }
            QTRY_VERIFY_WITH_TIMEOUT(page.count(shown) > 0, 20000);
            QCOMPARE(page.list(shown)->shown(), Shown::Rows);
            QVERIFY(!page.list(shown)->refreshFailedBar());
            return;
        }

        if (scenario == Scenario::LoadsNothing) {
            QCOMPARE(list->shown(), page.emptyShown);
            QCOMPARE(page.count(shown), 0);
            QVERIFY(!list->failureView());
            QVERIFY(!list->refreshFailedBar());
            if (!page.emptyText.isEmpty()) {
                QVERIFY(showsText(shown, page.emptyText));
            }
            return;
        }

        QCOMPARE(list->shown(), Shown::Rows);
        const int rows = page.count(shown);
        QVERIFY(rows > 0);
        QVERIFY(!list->failureView());
        QVERIFY(!list->emptyView());
        QVERIFY(!list->refreshFailedBar());
        if (scenario == Scenario::LoadsRows) {
            return;
        }

        // The reload fails: what was shown stays, and the page says the refresh failed.
        addRules(page.paths, 503, QStringLiteral(R"({"message":"down"})"));
        shown = page.reload(fixture, shown);
        QVERIFY(shown);
        QTRY_VERIFY_WITH_TIMEOUT(page.list(shown)->refreshFailedBar(), 20000);
        QVERIFY(waitClientQuiet());
        list = page.list(shown);
        QCOMPARE(list->shown(), Shown::Rows);
        QCOMPARE(page.count(shown), rows);
        RefreshFailedBar* bar = list->refreshFailedBar();
        QVERIFY(bar && bar->isVisible());
        QVERIFY(bar->text().startsWith(RefreshFailedBar::kLeadText));
        faults->clearRules();
        press(bar->retryButton());
        QTRY_VERIFY_WITH_TIMEOUT(!page.list(shown)->refreshFailedBar(), 20000);
        QVERIFY(waitClientQuiet());
        QCOMPARE(page.count(shown), rows);
        QCOMPARE(page.list(shown)->shown(), Shown::Rows);
    }
};

QTEST_MAIN(PageLoadStatesTest)
#include "tst_page_load_states.moc"
