// Reader benchmark: drives the real reader page over the development service's generated
// 300-page book and prints each figure beside its bare reference (a plain QTextDocument doing
// setHtml, layout and paint of the same pages), measured in the same run. Each figure is the
// median of the runs. Usage: bench_reader [runs]
#include "books/generated_books.h"
#include "features/book/book_content/views/book_content_view.h"
#include "features/book/book_content/widgets/book_page_markup.h"
#include "features/book/book_content/widgets/book_page_pane.h"
#include "features/book/book_content/widgets/book_page_view.h"
#include "features/book/book_content/widgets/video_material_dialog.h"
#include "features/book/book_table/views/table_of_contents_view.h"
#include "platform/video_view.h"
#include "presentation/providers/book_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/video_player_widget.h"
#include "support/bench_median.h"
#include "support/bench_pages.h"
#include "support/sign_in_fixture.h"
#include "support/test_http_server.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStringList>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <tuple>

using namespace velora;
using namespace velora::test;

namespace {

// A wait that never ends means the figures would be meaningless: stop the run instead.
template <typename Predicate> void waitOrStop(Predicate predicate, int timeoutMs) {
    if (!QTest::qWaitFor(predicate, timeoutMs)) {
        std::fprintf(stderr, "the benchmark gave up waiting for the reader\n");
        std::exit(1);
    }
}

constexpr int kTurns = 50;
constexpr int kOpenLeaveCycles = 10;
constexpr int kHeartbeatMs = 2;

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll())
                                          : QStringLiteral("-\n");
}

double residentMiB() {
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * 4096.0 / (1024.0 * 1024.0);
}

// The longest gap between beats of a fast timer on the UI thread: how long the thread was busy.
class StallWatch : public QObject {
public:
    StallWatch() {
        m_timer.setInterval(kHeartbeatMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            ++m_beats;
        });
    }
    void start() {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_beats = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double longestMs() const { return m_longest / 1e6; }
    int over(double ms) const { return m_longest / 1e6 > ms ? 1 : 0; }
    int beats() const { return m_beats; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_beats = 0;
};

// The UI thread has come back to the watch's timer this many times since: what it was given
// before has run, and what that started too, unless it waits on something else.
constexpr int kQuietBeats = 10;

void waitQuiet(const StallWatch& stalls) {
    const int from = stalls.beats();
    waitOrStop([&] { return stalls.beats() >= from + kQuietBeats; }, 10000);
}

void waitQuiet() {
    StallWatch stalls;
    stalls.start();
    waitQuiet(stalls);
    stalls.stop();
}

// Counts paint events that reach the widgets inside a pane.
class PaintWatch : public QObject {
public:
    void watch(QWidget* left, QWidget* right) {
        m_left = left;
        m_right = right;
        m_leftPainted = !left;
        m_rightPainted = !right;
    }
    bool bothPainted() const { return m_leftPainted && m_rightPainted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && m_left && (widget == m_left || m_left->isAncestorOf(widget))) {
                m_leftPainted = true;
            }
            if (widget && m_right && (widget == m_right || m_right->isAncestorOf(widget))) {
                m_rightPainted = true;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    bool m_leftPainted = true;
    bool m_rightPainted = true;
};

// With VELORA_BENCH_TRACE set, every event that keeps the UI thread longer than that many ms (20 by
// default) is printed with its receiver, to see what a stall is made of.
class TracingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!m_trace || m_depth > 0) {
            ++m_depth;
            const bool done = QApplication::notify(receiver, event);
            --m_depth;
            return done;
        }
        ++m_depth;
        QElapsedTimer clock;
        clock.start();
        const int type = event->type();
        // Read before: the event may delete the receiver.
        const QByteArray name =
            QByteArray(receiver->metaObject()->className()) + ' ' + receiver->objectName().toUtf8();
        const bool done = QApplication::notify(receiver, event);
        --m_depth;
        const double ms = clock.nsecsElapsed() / 1e6;
        if (ms > m_threshold) {
            std::fprintf(stderr, "  stall %6.1f ms: event %d to %s\n", ms, type, name.constData());
        }
        return done;
    }

private:
    bool m_trace = qEnvironmentVariableIsSet("VELORA_BENCH_TRACE");
    double m_threshold = qEnvironmentVariableIntValue("VELORA_BENCH_TRACE") > 0
                             ? qEnvironmentVariableIntValue("VELORA_BENCH_TRACE")
                             : 20;
    int m_depth = 0;
};

double bareSpreadMs(const QString& left, const QString& right, int width) {
    QElapsedTimer clock;
    clock.start();
    for (const QString& html : {left, right}) {
        if (html.isEmpty()) {
            continue;
        }
        QTextDocument document;
        document.setHtml(html);
        document.setTextWidth(width);
        const QSizeF size = document.size();
        QImage image(width, std::min(4000, static_cast<int>(size.height()) + 1),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, 0, width, image.height());
        document.documentLayout()->draw(&painter, context);
    }
    return clock.nsecsElapsed() / 1e6;
}

struct RunFigures {
    double turnMs = 0, bareTurnMs = 0, turnStallMs = 0;
    int turnsOver50 = 0;
    double coldTurnMs = 0;
    double firstSearchMs = 0, laterSearchMs = 0, bareSearchMs = 0;
    int hits = 0;
    double openMs = 0, openStallMs = 0, bareOpenMs = 0;
    double memoryAfterTurnsMiB = 0;
    double videoOpenStallMs = 0, videoCloseStallMs = 0, bareDialogOpenStallMs = 0,
           bareDialogCloseStallMs = 0;
    int pageWidth = 0;
};

bool waitPainted(PaintWatch& paints, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return paints.bothPainted(); }, timeoutMs);
}

QString pageHtml(BookProvider& books, int position) {
    const auto& pages = books.bookContents();
    return position >= 0 && position < pages.size() ? pages.at(position).contentValue : QString();
}

RunFigures runOnce(SignInFixture& app, const BookModel& book, PaintWatch& paints) {
    RunFigures figures;
    BookProvider& books = app.harness->state().read<BookProvider>();
    Navigator& navigator = app.harness->navigator();
    StallWatch stalls;

    navigator.pushNamed(QStringLiteral("/book/table"), std::any(book));
    waitOrStop([&] { return !books.isLoading() && books.bookContents().size() > 0; }, 30000);
    books.goToPage(0);
    waitQuiet();

    // Opening the reader over the loaded pages, until both panes are painted.
    const bool trace = qEnvironmentVariableIsSet("VELORA_BENCH_TRACE");
    if (trace) {
        std::fprintf(stderr, "open\n");
    }
    stalls.start();
    QElapsedTimer clock;
    clock.start();
    navigator.pushNamed(QStringLiteral("/book/content"), std::any(book));
    BookContentView* reader = nullptr;
    waitOrStop(
        [&] {
            reader = qobject_cast<BookContentView*>(navigator.topPage());
            if (reader && reader->leftPane()) {
                paints.watch(reader->leftPane(), reader->rightPane());
                return true;
            }
            return false;
        },
        10000);
    waitPainted(paints);
    figures.openMs = clock.nsecsElapsed() / 1e6;
    // The stall watch runs on until the reader has drawn the spreads beside the first.
    waitOrStop([&] { return reader->isAheadReady(); }, 10000);
    waitQuiet(stalls);
    stalls.stop();
    figures.openStallMs = stalls.longestMs();
    const int paneWidth = reader->leftPane()->viewport()->width() - 2 * BookPagePane::kMargin;
    figures.bareOpenMs = bareSpreadMs(pageHtml(books, 0), pageHtml(books, 1), paneWidth);
    figures.pageWidth = paneWidth;

    // Turns at a reading pace: each after the reader has drawn ahead what the turn shows.
    std::vector<double> turns, bare, worst;
    const double afterOpen = residentMiB();
    for (int turn = 0; turn < kTurns; ++turn) {
        waitOrStop([&] { return reader->isAheadReady(); }, 10000);
        waitQuiet();
        if (trace) {
            std::fprintf(stderr, "turn %d\n", turn);
        }
        stalls.start();
        const int next = books.currentPageIndex() + 2;
        clock.restart();
        QTest::mouseClick(reader->nextSpreadButton(), Qt::LeftButton);
        paints.watch(reader->leftPane(), reader->rightPane());
        waitPainted(paints);
        turns.push_back(clock.nsecsElapsed() / 1e6);
        waitQuiet(stalls);
        stalls.stop();
        worst.push_back(stalls.longestMs());
        figures.turnsOver50 += stalls.over(50);
        bare.push_back(bareSpreadMs(pageHtml(books, next), pageHtml(books, next + 1), paneWidth));
    }
    figures.turnMs = median(turns);
    figures.bareTurnMs = median(bare);
    figures.turnStallMs = *std::max_element(worst.begin(), worst.end());
    figures.memoryAfterTurnsMiB = residentMiB() - afterOpen;

    // A jump far away, with nothing prepared for it.
    waitOrStop([&] { return reader->isAheadReady(); }, 10000);
    waitQuiet();
    clock.restart();
    books.goToPage(240);
    paints.watch(reader->leftPane(), reader->rightPane());
    waitPainted(paints);
    figures.coldTurnMs = clock.nsecsElapsed() / 1e6;

    // Search through the search strip, the first time and then again.
    QTest::mouseClick(reader->searchToggle(), Qt::LeftButton);
    reader->searchField()->setText(QStringLiteral("data"));
    std::vector<double> searches;
    for (int i = 0; i < 4; ++i) {
        waitQuiet();
        clock.restart();
        QTest::mouseClick(reader->searchButton(), Qt::LeftButton);
        searches.push_back(clock.nsecsElapsed() / 1e6);
    }
    figures.hits = static_cast<int>(books.searchResultContentIndices().size());
    figures.firstSearchMs = searches.front();
    figures.laterSearchMs = median({searches.begin() + 1, searches.end()});
    clock.restart();
    int bareHits = 0;
    for (const BookContentModel& page : books.bookContents()) {
        QTextDocument document;
        document.setHtml(page.contentValue);
        bareHits += document.toPlainText().count(QStringLiteral("data"), Qt::CaseInsensitive);
    }
    figures.bareSearchMs = clock.nsecsElapsed() / 1e6;
    Q_UNUSED(bareHits);
    QTest::mouseClick(reader->searchToggle(), Qt::LeftButton);

    // Leaving the reader.
    QTest::mouseClick(reader->appBar()->leadingButton(), Qt::LeftButton);
    waitOrStop([&] { return !qobject_cast<BookContentView*>(navigator.topPage()); }, 5000);
    waitQuiet();
    QPointer<QWidget> table(navigator.topPage());
    navigator.pop();
    waitOrStop([&] { return table.isNull(); }, 5000);
    return figures;
}

// The first drawing of a page: the reader's pane shows a page it has not shown and lays it out
// at the page width as far as the pane's layout asks (each text block's height at that width),
// beside a bare QTextDocument doing setHtml and layout of the same HTML at the same width. Both
// are the CPU time of the thread, measured in turn; painting, the same work on both sides, is left
// out; what a page leaves behind is let go outside the figures.
struct FirstDraw {
    double readerMs = 0, bareMs = 0;
};

constexpr int kFirstDrawPages = 20;
constexpr int kTablePageDraws = 10;
constexpr int kTablePageRows[] = {60, 250};

double paneFirstDrawMs(BookPagePane& pane, const QString& html, int width) {
    const double start = threadMs();
    pane.show(html, QString());
    pane.prepareLayout(width);
    for (HtmlTextBlock* block : pane.page()->textBlocks()) {
        block->heightForWidth(width);
    }
    const double spent = threadMs() - start;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return spent;
}

// The bare document starts from the reader page's own font (family and size), as the reader's
// documents do, so that both sides shape the same glyphs; the page's line height and
// justification stay part of the reader's cost.
QFont pageFont() {
    QFont font(AppTheme::current().fontFamily);
    font.setPixelSize(BookPageView::kFontSize);
    return font;
}

double bareFirstDrawMs(const QString& html, int width) {
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(pageFont());
    const QString shown = BookPageMarkup::_sanitizeHtml(html); // the HTML the reader lays out
    const double start = threadMs();
    document->setHtml(shown);
    document->setTextWidth(width);
    const QSizeF size = document->size();
    const double spent = threadMs() - start;
    Q_UNUSED(size);
    return spent;
}

// Each page of `pages` drawn in turn by a fresh pane and bare, `rounds` times; the medians.
FirstDraw measureFirstDraws(const QStringList& pages, int rounds, int width) {
    BookPagePane pane([]() -> QCoro::Task<void> { co_return; });
    std::vector<double> reader, bare;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& html : pages) {
            pane.show(QString(), QString()); // the next show draws the page anew
            reader.push_back(paneFirstDrawMs(pane, html, width));
            bare.push_back(bareFirstDrawMs(html, width));
        }
    }
    return {median(reader), median(bare)};
}

// What the reader keeps after it is left: the resident memory over what it was before the
// first opening, after each of several open/leave cycles. The bare cycle draws the same pages in
// plain documents and lets them go.
struct MemoryCycles {
    double afterFirstLeaveMiB = 0, afterLastLeaveMiB = 0, growthMiB = 0;
    double bareAfterFirstMiB = 0, bareAfterLastMiB = 0, bareGrowthMiB = 0;
};

void settle() {
    waitQuiet();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

MemoryCycles measureOpenLeaveCycles(SignInFixture& app, const BookModel& book, PaintWatch& paints) {
    MemoryCycles cycles;
    BookProvider& books = app.harness->state().read<BookProvider>();
    Navigator& navigator = app.harness->navigator();
    navigator.pushNamed(QStringLiteral("/book/table"), std::any(book));
    waitOrStop([&] { return !books.isLoading() && books.bookContents().size() > 0; }, 30000);
    books.goToPage(0);
    settle();
    int paneWidth = 400;
    std::vector<double> after;
    const double before = residentMiB();
    for (int cycle = 0; cycle < kOpenLeaveCycles; ++cycle) {
        navigator.pushNamed(QStringLiteral("/book/content"), std::any(book));
        BookContentView* reader = nullptr;
        waitOrStop(
            [&] {
                reader = qobject_cast<BookContentView*>(navigator.topPage());
                return reader && reader->leftPane();
            },
            10000);
        paints.watch(reader->leftPane(), reader->rightPane());
        waitPainted(paints);
        waitOrStop([&] { return reader->isAheadReady() && books.isSearchTextReady(); }, 10000);
        paneWidth = reader->leftPane()->viewport()->width() - 2 * BookPagePane::kMargin;
        // A turn and a search, so that what they build is let go too.
        QTest::mouseClick(reader->nextSpreadButton(), Qt::LeftButton);
        QTest::mouseClick(reader->searchToggle(), Qt::LeftButton);
        reader->searchField()->setText(QStringLiteral("data"));
        QTest::mouseClick(reader->searchButton(), Qt::LeftButton);
        waitOrStop([&] { return reader->isAheadReady(); }, 10000);
        waitQuiet();
        QTest::mouseClick(reader->appBar()->leadingButton(), Qt::LeftButton);
        waitOrStop([&] { return !qobject_cast<BookContentView*>(navigator.topPage()); }, 5000);
        settle();
        after.push_back(residentMiB() - before);
    }
    cycles.afterFirstLeaveMiB = after.front();
    cycles.afterLastLeaveMiB = after.back();
    cycles.growthMiB = after.back() - after.front();

    // The bare cycle: the same six pages around the first spread, drawn and let go.
    std::vector<double> bare;
    const double bareBefore = residentMiB();
    for (int cycle = 0; cycle < kOpenLeaveCycles; ++cycle) {
        for (int position = 0; position < 6; position += 2) {
            bareSpreadMs(pageHtml(books, position), pageHtml(books, position + 1), paneWidth);
        }
        settle();
        bare.push_back(residentMiB() - bareBefore);
    }
    cycles.bareAfterFirstMiB = bare.front();
    cycles.bareAfterLastMiB = bare.back();
    cycles.bareGrowthMiB = bare.back() - bare.front();
    navigator.pop();
    settle();
    return cycles;
}

// The longest stall of the UI thread while a dialog opens (until it has painted, `ready` holds
// and the thread is quiet again) and while it closes (until it is gone and the thread quiet).
template <typename Ready>
std::pair<double, double> dialogStalls(Navigator& navigator, QWidget* body, Ready ready,
                                       PaintWatch& paints) {
    StallWatch stalls;
    QPointer<QWidget> shown(body);
    stalls.start();
    QCoro::Task<std::any> closed = navigator.showDialog(body);
    paints.watch(body, nullptr);
    waitPainted(paints);
    waitOrStop(ready, 15000);
    waitQuiet(stalls);
    stalls.stop();
    const double open = stalls.longestMs();
    stalls.start();
    navigator.pop();
    waitOrStop([&] { return shown.isNull() && closed.isReady(); }, 5000);
    waitQuiet(stalls);
    stalls.stop();
    return {open, stalls.longestMs()};
}

// The video dialog over a video host that takes the connection and never answers, beside a bare
// dialog of the same frame without a player.
void measureVideoDialog(SignInFixture& app, const QString& silentVideo, RunFigures& figures,
                        PaintWatch& paints) {
    Navigator& navigator = app.harness->navigator();
    auto* video = new VideoMaterialDialog(silentVideo);
    QPointer<VideoPlayerWidget> player = video->player();
    std::tie(figures.videoOpenStallMs, figures.videoCloseStallMs) = dialogStalls(
        navigator, video, [&] { return player && player->view() != nullptr; }, paints);
    auto* bare = new QWidget;
    bare->setMinimumSize(400, VideoMaterialDialog::kHeight);
    std::tie(figures.bareDialogOpenStallMs, figures.bareDialogCloseStallMs) = dialogStalls(
        navigator, bare, [] { return true; }, paints);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TracingApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type >= QtWarningMsg && !text.contains(QLatin1String("propagateSizeHints"))) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });

    SignInFixture app;
    app.service = std::make_unique<dev::DevService>();
    app.service->setGeneratedBooks(true);
    if (!app.service->start() || !app.openSignInPage()) {
        std::fprintf(stderr, "the service or the sign-in page did not start\n");
        return 1;
    }
    BookProvider& books = app.harness->state().read<BookProvider>();
    QCoro::Task<bool> signIn =
        app.harness->auth().signInWithEmail(SignInFixture::kCompleteUser, SignInFixture::kPassword);
    waitOrStop([&] { return signIn.isReady(); }, 15000);
    waitOrStop(
        [&] {
            for (const BookModel& book : books.books()) {
                if (book.bookId == dev::GeneratedBooks::kLargeBookId) {
                    return !books.isLoading();
                }
            }
            return false;
        },
        15000);
    std::optional<BookModel> book;
    for (const BookModel& candidate : books.books()) {
        if (candidate.bookId == dev::GeneratedBooks::kLargeBookId) {
            book = candidate;
        }
    }
    if (!book) {
        std::fprintf(stderr, "the generated book is not in the catalogue\n");
        return 1;
    }
    waitQuiet();

    PaintWatch paints;
    application.installEventFilter(&paints);
    TestHttpServer videoHost;
    if (!videoHost.listen()) {
        std::fprintf(stderr, "the video host did not start\n");
        return 1;
    }
    videoHost.on("GET", "/diam.mp4", TestHttpReply::never());
    std::vector<RunFigures> all;
    for (int run = 0; run < runs; ++run) {
        all.push_back(runOnce(app, *book, paints));
        measureVideoDialog(app, videoHost.baseUrl() + "/diam.mp4", all.back(), paints);
    }
    const MemoryCycles memory = measureOpenLeaveCycles(app, *book, paints);
    auto pick = [&](auto member) {
        std::vector<double> values;
        for (const RunFigures& figures : all) {
            values.push_back(static_cast<double>(figures.*member));
        }
        return median(values);
    };
    const int pageWidth = static_cast<int>(pick(&RunFigures::pageWidth));
    QStringList bookPages;
    for (int position = 100; position < 100 + kFirstDrawPages; ++position) {
        bookPages.append(pageHtml(books, position));
    }
    const FirstDraw pageDraw = measureFirstDraws(bookPages, runs, pageWidth);
    std::vector<std::pair<int, FirstDraw>> tableDraws;
    for (const int rows : kTablePageRows) {
        tableDraws.emplace_back(
            rows, measureFirstDraws({styledTable(rows)}, kTablePageDraws * runs, pageWidth));
    }
    std::printf("reader benchmark, %d-page generated book, median of %d runs\n",
                dev::GeneratedBooks::kLargeBookPages, runs);
    std::printf("%-52s %10s %12s %s\n", "figure", "reader", "bare", "target");
    std::printf("%-52s %8.1f ms %9.1f ms  <= 2 x bare (%.1f x)\n",
                "spread turn, press to both panes painted", pick(&RunFigures::turnMs),
                pick(&RunFigures::bareTurnMs),
                pick(&RunFigures::turnMs) / std::max(0.001, pick(&RunFigures::bareTurnMs)));
    std::printf("%-52s %8.1f ms %9.1f ms  (no target; nothing prepared)\n",
                "far jump, press to both panes painted", pick(&RunFigures::coldTurnMs),
                pick(&RunFigures::bareTurnMs));
    std::printf("%-52s %8.1f ms %12s  none over 50 ms (%g of %d turns over)\n",
                "longest UI-thread stall during a turn", pick(&RunFigures::turnStallMs), "-",
                pick(&RunFigures::turnsOver50), kTurns);
    std::printf("%-52s %8.1f ms %9.1f ms  <= 100 ms (%g hits)\n",
                "search for \"data\" over 300 pages, first", pick(&RunFigures::firstSearchMs),
                pick(&RunFigures::bareSearchMs), pick(&RunFigures::hits));
    std::printf("%-52s %8.1f ms %9.1f ms  <= 10 ms\n", "search, later",
                pick(&RunFigures::laterSearchMs), pick(&RunFigures::bareSearchMs));
    std::printf("%-52s %8.1f ms %9.1f ms  <= 150 ms\n",
                "opening the reader, push to both panes painted", pick(&RunFigures::openMs),
                pick(&RunFigures::bareOpenMs));
    std::printf("%-52s %8.1f ms %12s  none over 50 ms\n", "longest UI-thread stall while opening",
                pick(&RunFigures::openStallMs), "-");
    std::printf("%-52s %8.2f ms %9.2f ms  <= 1.5 x bare (%.2f x)\n",
                "first drawing of a page, shown and laid out (CPU)", pageDraw.readerMs,
                pageDraw.bareMs, pageDraw.readerMs / std::max(0.001, pageDraw.bareMs));
    for (const auto& [rows, draw] : tableDraws) {
        const QByteArray name =
            QStringLiteral("first drawing of a %1-row styled table page (CPU)").arg(rows).toUtf8();
        std::printf("%-52s %8.2f ms %9.2f ms  <= 2 x bare (%.2f x)\n", name.constData(),
                    draw.readerMs, draw.bareMs, draw.readerMs / std::max(0.001, draw.bareMs));
    }
    std::printf("%-52s %+7.1f MiB %12s  <= +10 MB\n",
                "memory after 50 turns (over the open reader)",
                pick(&RunFigures::memoryAfterTurnsMiB), "-");
    std::printf("%-52s %+7.1f MiB %+8.1f MiB  within 5 MB\n",
                "memory after leaving, first cycle (over before)", memory.afterFirstLeaveMiB,
                memory.bareAfterFirstMiB);
    std::printf("%-52s %+7.1f MiB %+8.1f MiB  within 5 MB\n",
                "memory after leaving, last of 10 cycles (over before)", memory.afterLastLeaveMiB,
                memory.bareAfterLastMiB);
    std::printf("%-52s %+7.1f MiB %+8.1f MiB  no growth\n",
                "memory growth over 10 open/leave cycles", memory.growthMiB, memory.bareGrowthMiB);
    std::printf("%-52s %8.1f ms %9.1f ms  none over 50 ms\n",
                "video dialog opening, host never answers: stall",
                pick(&RunFigures::videoOpenStallMs), pick(&RunFigures::bareDialogOpenStallMs));
    std::printf("%-52s %8.1f ms %9.1f ms  none over 50 ms\n",
                "video dialog closing, host never answers: stall",
                pick(&RunFigures::videoCloseStallMs), pick(&RunFigures::bareDialogCloseStallMs));
    double worstVideo = 0;
    for (const RunFigures& figures : all) {
        worstVideo = std::max({worstVideo, figures.videoOpenStallMs, figures.videoCloseStallMs});
    }
    std::printf("%-52s %8.1f ms %12s  (the first opening starts the video backend)\n",
                "video dialog, worst stall of any run", worstVideo, "-");
    std::printf("load average at the end: %s", qPrintable(loadAverage()));
    return 0;
}
