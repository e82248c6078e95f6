// What a screen reader gets of the pages that draw HTML: walking the accessibility tree of the
// exam page reads the question and then each option, and the reader reads the text of each page
// of the spread, as the pages draw it.
#include "features/book/book_content/views/book_content_view.h"
#include "features/book/book_content/widgets/book_page_pane.h"
#include "features/book/book_content/widgets/book_page_view.h"
#include "features/contributor/widgets/summary_html_view.h"
#include "features/exam/cbt/views/cbt_question_view.h"
#include "features/exam/widgets/html_text_view.h"
#include "features/notification/widgets/notification_body_view.h"
#include "presentation/widgets/html/html_view.h"
#include "presentation/widgets/html/html_visible_text.h"
#include "support/book_pages_fixture.h"
#include "support/demo_data_folder.h"
#include "support/exam_page_fixture.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

// One thing a screen reader says, in the order it walks the tree.
struct Reading {
    // The accessible role, which tells buttons from static text and documents.
    QAccessible::Role role;
    // What is read aloud: the name for buttons, the value or else the name for text and documents.
    QString text;
    // The widget behind the node, so tests can check which widget was read.
    QObject* object;
};

// Walks the shown part of the tree depth first, as a screen reader reads a page: texts by their
// value (a label's by its name), buttons by their name without what they hold.
void read(QAccessibleInterface* node, QList<Reading>& readings) {
    // An invisible node is skipped together with all its children.
    if (!node || node->state().invisible) {
        return;
    }
    const QAccessible::Role role = node->role();
    // A button is read by its name and its children are not walked, so the text inside it is not
    // read twice.
    if (role == QAccessible::Button) {
        readings.append({role, node->text(QAccessible::Name), node->object()});
        return;
    }
    // Text and document nodes give their value, or their name when the value is empty; empty texts
    // are not recorded, but their children are still walked.
    if (role == QAccessible::StaticText || role == QAccessible::Document) {
        QString text = node->text(QAccessible::Value);
        if (text.isEmpty()) {
            text = node->text(QAccessible::Name);
        }
        if (!text.isEmpty()) {
            readings.append({role, text, node->object()});
        }
    }
    // Children in index order, so the readings follow the tree depth first.
    for (int i = 0; i < node->childCount(); ++i) {
        read(node->child(i), readings);
    }
}

QList<Reading> readWindow(QWidget* widget) {
    QList<Reading> readings;
    // Starts at the top-level window, so the readings cover the whole window and not only
    // `widget`.
    read(QAccessible::queryAccessibleInterface(widget->window()), readings);
    return readings;
}

QStringList textsOf(const QList<Reading>& readings) {
    QStringList texts;
    for (const Reading& reading : readings) {
        texts << reading.text;
    }
    return texts;
}

// The whole text through Qt's accessible text interface of `object`.
QString textInterfaceText(QObject* object) {
    // Returns a placeholder when there is no interface or no text interface, so a failed
    // comparison shows why.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    QAccessibleTextInterface* text = node ? node->textInterface() : nullptr;
    // Asks for characters 0 to characterCount, i.e. the whole text.
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text interface>");
}

// Rewrites content_value of every entry for book "1" with the given page number; book_id is
// compared as a string and page_number as an integer.
void setPage(BookDemoData& data, int pageNumber, const QString& html) {
    data.editFile(QStringLiteral("books/pages.json"), [&](QJsonArray& pages) {
        for (qsizetype i = 0; i < pages.size(); ++i) {
            QJsonObject page = pages.at(i).toObject();
            if (page.value("book_id").toString() == "1" &&
                page.value("page_number").toInt() == pageNumber) {
                page.insert("content_value", html);
                pages.replace(i, page);
            }
        }
    });
}

// The video source written into page 1.
const QString kVideoAddress = QStringLiteral("http://127.0.0.1:9/kompleksitas.mp4");

// Book 1 ("Dasar-Dasar Pemrograman", no saved session) with pages 1 to 3 written for the test;
// page 1 holds an embedded video between two paragraphs.
void writeFirstPages(BookDemoData& data) {
    // Page 1 mixes inline tags, an entity and an embed whose own paragraph "teks sematan" must not
    // be read, with a video that is read as a button.
    setPage(data, 1,
            "<h2>Bab 1. Kompleksitas</h2><p>Urutan <b>gelembung</b> butuh O(n&sup2;) "
            "langkah.</p><div class=\"raw-html-embed\"><p>teks sematan</p><video><source src=\"" +
                kVideoAddress + "\"></video></div><p>Cari &amp; urutkan.</p>");
    setPage(data, 2, "<h3>1.1 Struktur</h3><ul><li>Stack</li><li>Queue</li></ul>");
    // Page 3 holds a table whose "&lt;10" must be read as "<10".
    setPage(data, 3,
            "<p>Tabel:</p><table><tr><th>Nama</th><th>Isi</th></tr>"
            "<tr><td>x</td><td>&lt;10</td></tr></table>");
}

// Each widget that draws HTML and is checked by everyHtmlAreaReadsItsText.
enum class Area { HtmlView, BookPage, NotificationBody, ContributorSummary, ExamText };

// Builds the widget for `area` showing `html`; the null return is reached only for a value outside
// the enum.
std::unique_ptr<QWidget> areaShowing(Area area, const QString& html) {
    switch (area) {
    case Area::HtmlView: {
        auto view = std::make_unique<HtmlView>();
        view->setHtml(html);
        return view;
    }
    case Area::BookPage: {
        auto view = std::make_unique<BookPageView>();
        view->showPage(html, QString());
        return view;
    }
    case Area::NotificationBody:
        return std::make_unique<NotificationBodyView>(html);
    case Area::ContributorSummary:
        return std::make_unique<SummaryHtmlView>(html);
    case Area::ExamText:
        return std::make_unique<HtmlTextView>(html);
    }
    return nullptr;
}

} // namespace

// Needed so Area can be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Area)

class AccessibleTextTest : public QObject {
    Q_OBJECT

    ExamPageFixture exam;
    // Created only by the reader test and reset in cleanup(), so other tests don't start its
    // session.
    std::unique_ptr<BookPagesFixture> books;

    // Picks book "1" from the loaded list, opens it through the book table route, waits up to ten
    // seconds until loading ends and the view shows its Reader form, then until the window
    // settles; returns null on any failure.
    BookContentView* openFirstBook() {
        BookModel book;
        for (const BookModel& listed : books->books().books()) {
            if (listed.bookId == "1") {
                book = listed;
            }
        }
        books->navigator().pushNamed(AppRoutes::bookTable, book);
        AppRoutes::ArgumentMap argument;
        argument.insert(QStringLiteral("book"), book);
        auto* view = books->open<BookContentView>(AppRoutes::bookContent, argument);
        if (!view || !QTest::qWaitFor(
                         [&] {
                             return !books->books().isLoading() &&
                                    view->form() == BookContentView::Form::Reader;
                         },
                         10000)) {
            return nullptr;
        }
        return waitSettled(view->window()) ? view : nullptr;
    }

    // The documents read on the reader, in order.
    static QList<Reading> documentsOf(const QList<Reading>& readings) {
        QList<Reading> documents;
        for (const Reading& reading : readings) {
            if (reading.role == QAccessible::Document) {
                documents.append(reading);
            }
        }
        return documents;
    }

private Q_SLOTS:
    // Closes the exam page and drops the book fixture, so each test starts without either.
    void cleanup() {
        exam.close();
        books.reset();
    }

    // Every widget that draws HTML reads its visible text, through its name, its value and the
    // text interface: entities decoded, inline tags joined, scripts and hidden text left out, a
    // formula in one line, a closed details by its summary. What it reads is what it draws.
    void everyHtmlAreaReadsItsText_data() {
        QTest::addColumn<Area>("area");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::newRow("rendered HTML") << Area::HtmlView << QAccessible::Document;
        QTest::newRow("book page") << Area::BookPage << QAccessible::Document;
        QTest::newRow("notification body") << Area::NotificationBody << QAccessible::Document;
        QTest::newRow("contributor summary") << Area::ContributorSummary << QAccessible::StaticText;
        QTest::newRow("exam question") << Area::ExamText << QAccessible::StaticText;
    }

    void everyHtmlAreaReadsItsText() {
        QFETCH(Area, area);
        QFETCH(QAccessible::Role, role);
        // The HTML holds an entity, a non-breaking space, a script, a hidden paragraph, a
        // display:none span, MathML and a closed details, each of which must read as in the
        // expected text.
        const std::unique_ptr<QWidget> widget = areaShowing(
            area, "<p>Libur <b>semester</b> &amp; cuti&nbsp;bersama</p><script>x()</script>"
                  "<ul><li>H<sub>2</sub>O</li></ul><p hidden>rahasia</p><p>Luas <span "
                  "style=\"display:none\">kunci</span><math><msup><mi>r</mi><mn>2</mn></msup>"
                  "</math></p><details><summary>Catatan</summary><p>isi tertutup</p></details>");
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget.get());
        QVERIFY(node);
        QCOMPARE(node->role(), role);
        const QString text = QStringLiteral("Libur semester & cuti bersama H2O Luas r² Catatan");
        // Every area must be an HtmlView so its drawn text can be compared with what is read.
        const auto* drawn = qobject_cast<const HtmlView*>(widget.get());
        QVERIFY(drawn);
        // Normalizing the drawn plain text and getting the same string shows the reader gets the
        // words that are drawn.
        QCOMPARE(HtmlVisibleText::normalized(drawn->plainText()), text);
        QCOMPARE(node->text(QAccessible::Name), text);
        QCOMPARE(node->text(QAccessible::Value), text);
        QCOMPARE(textInterfaceText(widget.get()), text);
        QVERIFY(node->state().readOnly);
    }

    // A view given new HTML reads the new text.
    void aViewSetAgainReadsItsNewText() {
        // The same accessible interface, fetched once, must report the new text after setHtml.
        HtmlView view;
        view.setHtml("<p>Bab satu</p>");
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&view);
        QCOMPARE(node->text(QAccessible::Value), QStringLiteral("Bab satu"));
        view.setHtml("<p>Bab dua</p>");
        QCOMPARE(node->text(QAccessible::Value), QStringLiteral("Bab dua"));
        QCOMPARE(textInterfaceText(&view), QStringLiteral("Bab dua"));
    }

    void theExamPageReadsTheQuestionThenEachOption() {
        DemoDataFolder data;
        QVERIFY(data.copyFrom(dev::DevService().dataDir()));
        // Edits the first question of exam 1; option 5 is left empty.
        QVERIFY(data.editFirst("exam_questions.json", "exam_id", "1", [](QJsonObject& question) {
            question["question_text"] =
                "<p>Kompleksitas <b>bubble sort</b> pada kasus&nbsp;terburuk adalah ...</p>";
            question["option_1"] = "<p>O(n)</p>";
            question["option_2"] = "<p>O(n&sup2;)</p>";
            // An option without a paragraph tag is read just like the others.
            question["option_3"] = "O(n <i>log</i> n)";
            question["option_4"] = "<p>O(log n) &amp; O(1)</p>";
            question["option_5"] = "";
        }));
        QVERIFY(exam.open(QSize(1280, 800), data.path()));
        CbtView* page = exam.openExam(exam.exam("1"));
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->questionView() && page->questionView()->isVisible(), 10000);
        CbtQuestionView* view = page->questionView();

        const QString questionText =
            QStringLiteral("Kompleksitas bubble sort pada kasus terburuk adalah ...");
        const QList<Reading> readings = readWindow(view);
        const QStringList texts = textsOf(readings);
        // The readings are checked from where the question is found, as other widgets in the
        // window are read before it.
        const qsizetype at = texts.indexOf(questionText);
        QVERIFY2(at >= 0, qPrintable(texts.join(" | ")));
        // Read exactly once, so the question is not also read by a parent node.
        QCOMPARE(texts.count(questionText), 1);
        QCOMPARE(readings.at(at).role, QAccessible::StaticText);
        QCOMPARE(readings.at(at).object, static_cast<QObject*>(view->questionText()));
        // The four options follow the question right away, each prefixed with its letter and ". ".
        QCOMPARE(texts.mid(at, 5), QStringList({questionText, "A. O(n)", "B. O(n²)",
                                                "C. O(n log n)", "D. O(log n) & O(1)"}));
        QCOMPARE(textInterfaceText(view->questionText()), questionText);
        // The words read are the words drawn.
        QCOMPARE(view->questionText()->plainText().simplified(), questionText);
    }

    void theReaderReadsEachPageOfTheSpread() {
        books = std::make_unique<BookPagesFixture>();
        QString error;
        // writeFirstPages edits the data before sign-in, so the book opens on the test pages.
        QVERIFY2(books->signIn(SignInFixture::kCompleteUser, &error, &writeFirstPages),
                 qPrintable(error));
        BookContentView* view = openFirstBook();
        QVERIFY(view);

        const QString first =
            QStringLiteral("Bab 1. Kompleksitas Urutan gelembung butuh O(n²) langkah. "
                           "Cari & urutkan.");
        const QString second = QStringLiteral("1.1 Struktur Stack Queue");
        QList<Reading> readings = readWindow(view);
        // The first spread is read as exactly two documents, the left pane's page and then the
        // right pane's.
        QCOMPARE(textsOf(documentsOf(readings)), QStringList({first, second}));
        QCOMPARE(documentsOf(readings).at(0).object,
                 static_cast<QObject*>(view->leftPane()->page()));
        QCOMPARE(documentsOf(readings).at(1).object,
                 static_cast<QObject*>(view->rightPane()->page()));
        // The embedded video is read after the page's text, as its button; the embed's own
        // text is not read, as it is not drawn.
        const QStringList texts = textsOf(readings);
        QCOMPARE(texts.mid(texts.indexOf(first), 3), QStringList({first, "Putar Video", second}));
        QVERIFY(!texts.join(" ").contains("teks sematan"));
        QCOMPARE(textInterfaceText(view->leftPane()->page()), first);
        QCOMPARE(textInterfaceText(view->rightPane()->page()), second);

        // The next spread reads its own pages.
        press(view->nextSpreadButton());
        QTRY_VERIFY(view->leftPane() && view->leftPane()->page()->html().contains("Tabel:"));
        QVERIFY(waitSettled(view->window()));
        readings = readWindow(view);
        const QList<Reading> documents = documentsOf(readings);
        QCOMPARE(documents.size(), 2);
        QCOMPARE(documents.at(0).text, QStringLiteral("Tabel: Nama Isi x <10"));
        // The right page comes from the demo data and not from writeFirstPages, so only its start
        // is checked.
        QVERIFY(documents.at(1).text.startsWith("Bab 3. Percabangan"));
    }
};

// The widgets need a GUI application object, unlike the repository tests.
QTEST_MAIN(AccessibleTextTest)
#include "tst_accessible_text.moc"
