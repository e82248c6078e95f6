// An option's text as the student reads it, on the exam page's card and in the review, beside
// the comparison key of _stripHtml, which stays as it was: the service and the stored answers
// rely on it.
#include "data/models/exam_question_model.h"
#include "features/exam/history/views/history_question_view.h"
#include "features/exam/history/widgets/history_option_card.h"
#include "features/exam/widgets/html_text_view.h"
#include "features/exam/widgets/option_card.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/widgets/justified_text_view.h"

#include <QAccessible>
#include <QTest>

using namespace velora;

class ExamOptionTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entitiesShowTheirCharacterButKeepTheKey_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("key");
        QTest::newRow("superscript two") << "O(n&sup2;)"
                                         << "O(n²)"
                                         << "O(n )";
        QTest::newRow("ampersand") << "<p>A &amp; B</p>"
                                   << "A & B"
                                   << "A B";
        QTest::newRow("no-break space") << "x&nbsp;=&nbsp;1"
                                        << "x = 1"
                                        << "x = 1";
        QTest::newRow("less than") << "x &lt; y"
                                   << "x < y"
                                   << "x y";
        QTest::newRow("numeric reference") << "&#8730;2 &#x2264; 2"
                                           << "√2 ≤ 2"
                                           << "2 2";
        // Inline markup inside a word joins it, as it is drawn.
        QTest::newRow("subscript") << "<p>H<sub>2</sub>O</p>"
                                   << "H2O"
                                   << "H 2 O";
    }

    void entitiesShowTheirCharacterButKeepTheKey() {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QFETCH(QString, key);
        QCOMPARE(ExamProvider::_stripHtml(html), key);

        // The exam page: the card's drawn text and what a screen reader says of it.
        OptionCard card(1, html, false, {});
        QCOMPARE(card.text(), "B. " + QString(shown).replace("&", "&&"));
        QVERIFY(card.shortcut().isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(&card)->text(QAccessible::Name),
                 "B. " + shown);
        auto* drawn = card.findChild<HtmlTextView*>();
        QVERIFY(drawn);
        QCOMPARE(drawn->plainText().simplified(), shown);

        // The review: the question and the option as plain text.
        ExamQuestionModel question;
        question.examQuestionId = "5";
        question.questionText = "<p>Nilai dari " + html + " adalah ...</p>";
        question.option1 = html;
        question.option2 = "<p>Lain</p>";
        question.correctOption = "OPTION_1";
        HistoryQuestionView::Shown review;
        review.question = question;
        review.attempt.selectedOption = "OPTION_1";
        review.questionCount = 1;
        HistoryQuestionView view(review, {});
        QCOMPARE(view.questionText()->text(), "Nilai dari " + shown + " adalah ...");
        QCOMPARE(view.optionCards().size(), 2);
        QCOMPARE(view.optionCards().at(0)->text(), shown);
        QCOMPARE(view.optionCards().at(0)->resultText(), HistoryOptionCard::kChosenCorrectText);
    }
};

QTEST_MAIN(ExamOptionTextTest)
#include "tst_exam_option_text.moc"
