// The exam card: which form a submission gives, the three detail lines, and the start dialog
// leading into the exam page with the card's exam.
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "presentation/themes/theme_applier.h"
#include "presentation/widgets/alert_dialog_widget.h"
#include "presentation/widgets/dialog_action_button.h"
#include "presentation/widgets/exam_card.h"
#include "presentation/widgets/secondary_button.h"
#include "support/ui_driving.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

ExamModel exam() {
    ExamModel model;
    model.examId = QStringLiteral("9");
    model.examName = QStringLiteral("Try Out Basis Data");
    model.questionTotal = QStringLiteral("100");
    model.examDuration = 90;
    model.examType = QStringLiteral("Paket A");
    return model;
}

// The score of 80 yields the finished line "Skor: 80 / 100". The data table expects "03:15
// 01/02/2025" for this 20:15 UTC time, seven hours later, so the test passes only where the card
// renders this time at UTC+7.
ExamSubmissionModel submission(const QString& grade) {
    ExamSubmissionModel model;
    model.examSubmissionId = QStringLiteral("41");
    model.examSubmissionUuid = QStringLiteral("uuid-41");
    model.examId = QStringLiteral("9");
    model.submissionScore = 80;
    model.submissionGrade = grade;
    model.createdAt = QDateTime::fromString(QStringLiteral("2025-01-31T20:15:00Z"), Qt::ISODate);
    return model;
}

// Pairs the i-th "detailLabel" with the i-th "detailValue" in findChildren order, so it relies on
// the card creating labels and values in the same order and number. For example, "Jumlah Soal: "
// plus "100" becomes "Jumlah Soal: 100".
QStringList detailLines(const ExamCard& card) {
    QStringList lines;
    const auto labels = card.findChildren<QLabel*>(QStringLiteral("detailLabel"));
    const auto values = card.findChildren<QLabel*>(QStringLiteral("detailValue"));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        lines << labels[i]->text() + values[i]->text();
    }
    return lines;
}

// A card without a grade strip gives an empty string, which matches the "" strip column of the
// rows that expect none.
QString stripText(const ExamCard& card) {
    const auto* strip = card.findChild<QLabel*>(QStringLiteral("gradeStrip"));
    return strip ? strip->text() : QString();
}

// Searches every button below root, hidden ones included, for an exact text match.
bool hasButton(QWidget& root, const QString& text) {
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (button->text() == text) {
            return true;
        }
    }
    return false;
}

} // namespace

class ExamCardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Grade "-" stands for no submission, and "" for a submission not graded yet; both give the
    // unfinished form with duration and package. Any other grade gives the finished form, which
    // shows date and score instead. Only the exact "PASS" earns the "Kompeten" strip and the
    // review button; lowercase "pass" is finished but still reads "Belum Kompeten".
    void formFollowsTheGrade_data() {
        QTest::addColumn<QString>("grade"); // "-" for no submission at all
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("strip");
        QTest::addColumn<bool>("review");
        QTest::addColumn<QStringList>("lines");
        const QStringList unfinished{QStringLiteral("Jumlah Soal: 100"),
                                     QStringLiteral("Waktu Pengerjaan: 90 menit"),
                                     QStringLiteral("Paket: Paket A")};
        const QStringList finished{QStringLiteral("Jumlah Soal: 100"),
                                   QStringLiteral("Tanggal Pengerjaan: 03:15 01/02/2025"),
                                   QStringLiteral("Skor: 80 / 100")};
        QTest::newRow("no submission") << "-" << false << "" << false << unfinished;
        QTest::newRow("not graded yet") << "" << false << "" << false << unfinished;
        QTest::newRow("passed") << "PASS" << true << "Kompeten" << true << finished;
        QTest::newRow("pass in small letters")
            << "pass" << true << "Belum Kompeten" << false << finished;
        QTest::newRow("failed") << "FAIL" << true << "Belum Kompeten" << false << finished;
    }

    void formFollowsTheGrade() {
        QFETCH(QString, grade);
        QFETCH(bool, finished);
        QFETCH(QString, strip);
        QFETCH(bool, review);
        QFETCH(QStringList, lines);
        // "-" becomes std::nullopt, so the card is built with no submission; every other grade
        // wraps submission(grade).
        ExamCard card(exam(), grade == QLatin1String("-") ? std::nullopt
                                                          : std::make_optional(submission(grade)));
        QCOMPARE(card.isFinishedForm(), finished);
        // The overflow menu button exists exactly when the form is finished.
        QCOMPARE(card.menuButton() != nullptr, finished);
        QCOMPARE(stripText(card), strip);
        QCOMPARE(detailLines(card), lines);
        // The start button is present on every form, finished or not.
        QVERIFY(hasButton(card, ExamCard::kStartLabel));
        QCOMPARE(hasButton(card, ExamCard::kReviewLabel), review);
        if (finished) {
            // A finished card's menu holds a single action, the delete entry, whose data carries
            // "Items.delete".
            const QList<QAction*> entries = card.menuButton()->menu()->actions();
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries.first()->text(), ExamCard::kDeleteLabel);
            QCOMPARE(entries.first()->data().toString(), QStringLiteral("Items.delete"));
        }
    }

    void startAsksFirstThenOpensTheExamPage() {
        // The route factory stub records each pushed route name and argument and returns a plain
        // label, so no real exam page is built.
        AppScope scope(std::make_unique<StateHost>());
        scope.resize(900, 700);
        Navigator& navigator = scope.navigator();
        QStringList opened;
        std::any argument;
        navigator.setRouteFactory([&](const RouteSettings& settings) -> QWidget* {
            opened << settings.name;
            argument = settings.argument;
            return new QLabel(settings.name);
        });
        // The card lives on a bare page; pushing that page makes the navigator depth 1, the
        // baseline checked after cancelling.
        auto* page = new QWidget;
        auto* card = new ExamCard(exam(), submission(QStringLiteral("PASS")), page);
        navigator.push(page);
        scope.show();

        // "Tidak" only closes the question.
        press(findVisible<QAbstractButton>(card, ExamCard::kStartLabel));
        // The dialog appears asynchronously after the press, so the test polls until it exists.
        QTRY_VERIFY(scope.findChild<AlertDialogWidget*>());
        auto* dialog = scope.findChild<AlertDialogWidget*>();
        press(dialog->cancelButton());
        // Cancelling leaves only the card's page on the stack, and the factory was never asked for
        // a route.
        QTRY_COMPARE(navigator.depth(), 1);
        QVERIFY(opened.isEmpty());

        // The cancelled dialog is gone, so this findChild picks up the second, newly opened
        // dialog.
        press(findVisible<QAbstractButton>(card, ExamCard::kStartLabel));
        QTRY_VERIFY(scope.findChild<AlertDialogWidget*>());
        dialog = scope.findChild<AlertDialogWidget*>();
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Ya"));
        press(dialog->confirmButton());
        // Confirming pushes examCbt once; two route names means the card's page plus the exam
        // page.
        QTRY_COMPARE(opened, QStringList{AppRoutes::examCbt});
        QCOMPARE(navigator.routeNames().size(), 2);
        // The argument is an ArgumentMap whose "exam" entry is itself a std::any holding the
        // ExamModel. Each argumentAs unwraps one level and gives null when the held type differs.
        const auto* map = AppRoutes::argumentAs<AppRoutes::ArgumentMap>(argument);
        QVERIFY(map);
        const std::any held = map->value(QStringLiteral("exam"));
        const auto* chosen = AppRoutes::argumentAs<ExamModel>(held);
        QVERIFY(chosen);
        QCOMPARE(chosen->examId, QStringLiteral("9"));
    }

    // Unlike start, review goes straight to examCbtHistory, and the argument is the
    // ExamSubmissionModel itself rather than a map.
    void reviewOpensTheHistoryWithTheSubmission() {
        AppScope scope(std::make_unique<StateHost>());
        std::any argument;
        QString openedName;
        scope.navigator().setRouteFactory([&](const RouteSettings& settings) -> QWidget* {
            openedName = settings.name;
            argument = settings.argument;
            return new QLabel(settings.name);
        });
        auto* page = new QWidget;
        auto* card = new ExamCard(exam(), submission(QStringLiteral("PASS")), page);
        scope.navigator().push(page);
        scope.resize(600, 600);
        scope.show();
        press(findVisible<QAbstractButton>(card, ExamCard::kReviewLabel));
        QTRY_COMPARE(openedName, AppRoutes::examCbtHistory);
        const auto* shown = AppRoutes::argumentAs<ExamSubmissionModel>(argument);
        QVERIFY(shown);
        QCOMPARE(shown->examSubmissionUuid, QStringLiteral("uuid-41"));
    }

    // On the card-coloured card the review button is edged in the start button's fill.
    void reviewButtonIsOutlinedOnTheCard_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light theme") << false;
        QTest::newRow("dark theme") << true;
    }
    void reviewButtonIsOutlinedOnTheCard() {
        QFETCH(bool, dark);
        const AppTheme theme = dark ? darkTheme() : lightTheme();
        ExamCard card(exam(), submission(QStringLiteral("PASS")));
        // The theme is applied to this card alone; the grab below is taken before the light theme
        // is applied again.
        applyTheme(theme, &card);
        card.show();
        auto* review = findVisible<SecondaryButton>(&card, ExamCard::kReviewLabel);
        QVERIFY(review);
        const QImage image = review->grab().toImage();
        applyTheme(lightTheme(), nullptr);

        // Row taken from the face above the elevation strip. For example, a 40-pixel image with
        // elevation 4 samples row 18.
        const int middle = (image.height() - theme.buttonElevation) / 2;
        // Allows each channel to differ by up to 23, which absorbs antialiasing at the edge.
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 &&
                   qAbs(a.blue() - b.blue()) < 24;
        };
        // x = 1 lies on the outline and x = 8 inside the button's face.
        const QColor edge = image.pixelColor(1, middle);
        const QColor inside = image.pixelColor(8, middle);
        QVERIFY2(near(edge, theme.raisedButtonBackground), qPrintable(edge.name()));
        QVERIFY2(near(inside, theme.cardColor), qPrintable(inside.name()));
        // Guards against themes where the fill and card colour match, since the two checks above
        // would then prove nothing.
        QVERIFY(!near(theme.raisedButtonBackground, theme.cardColor));
    }
};

QTEST_MAIN(ExamCardTest)
#include "tst_exam_card.moc"
