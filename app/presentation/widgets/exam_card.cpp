/*
 * Builds a fixed-width card from an exam and an optional submission: header band, "label: value"
 * lines and buttons, stacked in the constructor. isFinishedForm picks the form. The finished form
 * adds a delete menu and a pass or fail strip to the header, shows date and score instead of
 * duration and package, and adds a review button for a pass. Start goes through confirmExamStart.
 * Delete shows a confirmation dialog whose accept starts the deletion in the background, pops the
 * navigator and reports a failure in a snack bar. The card paints its own rounded background in
 * the theme's card colour.
 */
#include "presentation/widgets/exam_card.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "core/ui/snack_bar_host.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/alert_dialog_widget.h"
#include "presentation/widgets/exam_name_plate.h"
#include "presentation/widgets/exam_start_dialog.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/secondary_button.h"

#include <QDebug>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velora {

namespace {

// The values are in the header band's blue.
const QColor kValueBlue = ExamNamePlate::kColor;
const QColor kPassGreen(0xFF3ABEA7);
const QColor kFailRed(0xFFF44336);
const QColor kLabelGrey(0xFFBDBDBD);
constexpr int kRadius = 10;
constexpr int kHeaderMinHeight = 100;
// Seven hours in seconds, 25200, added to a submission's creation time.
constexpr int kSevenHours = 7 * 60 * 60;

// The theme's font family at a fixed pixel size, apart from the theme's text styles.
QFont cardFont(int pixelSize, QFont::Weight weight) {
    QFont font(AppTheme::current().fontFamily);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text, so exam names and values are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The reload after the delete rebuilds the cards, so a failure is said on the window.
QCoro::Task<void> deleteAndSayFailure(QPointer<AppScope> scope, QString submissionUuid) {
    // The scope is checked again after the await, since it can be destroyed while the deletion
    // runs.
    const std::optional<QString> failure =
        co_await scope->state().read<ExamProvider>().deleteSubmission(submissionUuid);
    if (failure && scope) {
        showSnackBar(scope, *failure, kFailRed);
    }
}

// Three dots of radius 3.5 at x 12, 24 and 36 on the 48 px pixmap's middle row; shown at 24 px, so
// drawn at half size.
QIcon threeDots(const QColor& colour) {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int x : {12, 24, 36}) {
        painter.drawEllipse(QPointF(x, 24), 3.5, 3.5);
    }
    return QIcon(pixmap);
}

// A lid line across y 13, a handle of three strokes above it and a rounded body below.
QIcon binIcon(const QColor& colour) {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(10, 13), QPointF(38, 13));
    painter.drawLine(QPointF(19, 13), QPointF(21, 7));
    painter.drawLine(QPointF(21, 7), QPointF(27, 7));
    painter.drawLine(QPointF(27, 7), QPointF(29, 13));
    painter.drawRoundedRect(QRectF(14, 13, 20, 27), 3, 3);
    return QIcon(pixmap);
}

// One "label : value" line: label and colon in grey, the value in bold blue.
QWidget* detailLine(const QString& label, const QString& value, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(0);
    // The label carries the colon, so "Skor" shows as "Skor: ".
    auto* name = plainLabel(label + QStringLiteral(": "), line);
    name->setObjectName(QStringLiteral("detailLabel"));
    name->setFont(cardFont(12, QFont::Normal));
    name->setStyleSheet(QStringLiteral("color: %1;").arg(kLabelGrey.name()));
    auto* shown = plainLabel(value, line);
    shown->setObjectName(QStringLiteral("detailValue"));
    shown->setFont(cardFont(12, QFont::Bold));
    shown->setStyleSheet(QStringLiteral("color: %1;").arg(kValueBlue.name()));
    layout->addWidget(name);
    // Stretch 1 gives the value all the spare width, and the label keeps its natural width.
    layout->addWidget(shown, 1);
    line->setAccessibleName(label + QStringLiteral(": ") + value);
    return line;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // Grey at 30% opacity with no border, so the 1 px frame shows only as a faint line.
    line->setStyleSheet(QStringLiteral("background: rgba(158, 158, 158, 0.3); border: none;"));
    return line;
}

} // namespace

// Items has one value, so every item maps to this one string.
QString ExamCard::textOf(Items) {
    return QStringLiteral("Items.delete");
}

// A creation time of 09:15 shows as 16:15, and one after 17:00 rolls on to the next day's date.
QString ExamCard::submissionDateText(const QDateTime& createdAt) {
    // The time keeps its own zone: only the seven hours are added.
    return createdAt.addSecs(kSevenHours).toString(QStringLiteral("HH:mm dd/MM/yyyy"));
}

ExamCard::ExamCard(ExamModel exam, std::optional<ExamSubmissionModel> submission, QWidget* parent)
    : QWidget(parent)
    , m_exam(std::move(exam))
    , m_submission(std::move(submission)) {
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_TranslucentBackground, false);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 60));
    // The card owns the shadow effect.
    setGraphicsEffect(shadow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    // Top to bottom: header, details, buttons, with 12 px below the buttons.
    layout->addWidget(buildHeader());
    layout->addWidget(buildDetails());
    layout->addWidget(buildButtons());
    setAccessibleName(m_exam.examName);
}

bool ExamCard::isFinishedForm() const {
    // A submission that exists but is not graded still gets the unfinished form, with its start
    // button.
    return m_submission && m_submission->isGraded();
}

QWidget* ExamCard::buildHeader() {
    auto* header = new ExamNamePlate(m_exam.examName, kRadius, /*squareBottom=*/true, this);
    header->setObjectName(QStringLiteral("examCardHeader"));
    header->setMinimumHeight(kHeaderMinHeight);
    QVBoxLayout* layout = header->column();
    QLabel* name = header->nameLabel();

    // Unfinished form: the name alone fills the band with 12 px margins all round.
    if (!isFinishedForm()) {
        layout->setContentsMargins(12, 12, 12, 12);
        return header;
    }

    auto* menuRow = new QHBoxLayout;
    menuRow->setContentsMargins(0, 4, 4, 0);
    menuRow->addStretch();
    m_menuButton = new QToolButton(header);
    m_menuButton->setObjectName(QStringLiteral("examCardMenu"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setIcon(threeDots(Qt::white));
    m_menuButton->setIconSize(QSize(24, 24));
    m_menuButton->setAccessibleName(QStringLiteral("Menu"));
    // InstantPopup opens the menu on a press; the style sheet hides the menu arrow.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(m_menuButton);
    QAction* remove = menu->addAction(binIcon(kFailRed), kDeleteLabel);
    // The action's data holds the item's string, so a handler can tell the action by value.
    remove->setData(textOf(Items::delete_));
    // Red text is set both in the palette and in the style sheet.
    QPalette menuPalette = menu->palette();
    menuPalette.setColor(QPalette::ButtonText, kFailRed);
    menuPalette.setColor(QPalette::WindowText, kFailRed);
    menu->setPalette(menuPalette);
    menu->setStyleSheet(QStringLiteral("QMenu::item { color: %1; }").arg(kFailRed.name()));
    connect(remove, &QAction::triggered, this, &ExamCard::confirmDelete);
    m_menuButton->setMenu(menu);
    menuRow->addWidget(m_menuButton);
    // Index 0 puts the menu row above the name label the plate already holds.
    layout->insertLayout(0, menuRow);

    name->setContentsMargins(12, 0, 12, 8);

    const bool passed = m_submission->isPassed();
    // isPassed chooses both the strip's text and its green or red background.
    auto* strip =
        plainLabel(passed ? QStringLiteral("Kompeten") : QStringLiteral("Belum Kompeten"), header);
    strip->setObjectName(QStringLiteral("gradeStrip"));
    strip->setAlignment(Qt::AlignCenter);
    strip->setFont(cardFont(12, QFont::Bold));
    strip->setContentsMargins(0, 4, 0, 4);
    strip->setStyleSheet(QStringLiteral("color: white; background: %1;")
                             .arg((passed ? kPassGreen : kFailRed).name()));
    layout->addWidget(strip);
    return header;
}

QWidget* ExamCard::buildDetails() {
    auto* details = new QWidget(this);
    auto* layout = new QVBoxLayout(details);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(0);
    layout->addWidget(detailLine(QStringLiteral("Jumlah Soal"), m_exam.questionTotal, details));
    layout->addWidget(divider(details));
    if (isFinishedForm()) {
        layout->addWidget(detailLine(QStringLiteral("Tanggal Pengerjaan"),
                                     submissionDateText(m_submission->createdAt), details));
        layout->addWidget(divider(details));
        // A score of 8 with a total of "10" shows as "8 / 10".
        layout->addWidget(detailLine(QStringLiteral("Skor"),
                                     QString::number(m_submission->submissionScore) +
                                         QStringLiteral(" / ") + m_exam.questionTotal,
                                     details));
    } else {
        // A duration of 90 shows as "90 menit".
        layout->addWidget(
            detailLine(QStringLiteral("Waktu Pengerjaan"),
                       QString::number(m_exam.examDuration) + QStringLiteral(" menit"), details));
        layout->addWidget(divider(details));
        layout->addWidget(detailLine(QStringLiteral("Paket"), m_exam.examType, details));
    }
    return details;
}

QWidget* ExamCard::buildButtons() {
    auto* buttons = new QWidget(this);
    auto* layout = new QVBoxLayout(buttons);
    layout->setContentsMargins(12, 4, 12, 0);
    layout->setSpacing(8);
    // 250 - 24 = 226, the width inside the 12 px side margins.
    const qreal width = kWidth - 24;
    // Both forms have the start button.
    layout->addWidget(new PrimaryButton(
        kStartLabel, [this] { confirmStart(); }, width));
    // The review button appears only for a graded submission that passed.
    if (isFinishedForm() && m_submission->isPassed()) {
        auto* review = new SecondaryButton(
            kReviewLabel, [this] { openReview(); }, width);
        // On the white card a card-coloured button needs an outline to look like one.
        review->setOutlined(true);
        layout->addWidget(review);
    }
    return buttons;
}

void ExamCard::confirmStart() {
    confirmExamStart(this, m_exam);
}

void ExamCard::openReview() {
    if (!m_submission) {
        return;
    }
    // Logs the submission id before pushing the history route; without a navigator nothing is
    // pushed.
    qCDebug(lcExams).noquote() << "Membuka riwayat ujian:" << m_submission->examSubmissionId;
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pushNamed(AppRoutes::examCbtHistory, *m_submission);
    }
}

void ExamCard::confirmDelete() {
    Navigator* navigator = Navigator::of(this);
    AppScope* scope = AppScope::of(this);
    // Without a navigator, a scope or a submission the menu action does nothing.
    if (!navigator || !scope || !m_submission) {
        return;
    }
    // The dialog's callback captures these guards and a copy of the uuid, never the card, so it
    // does not touch the card even if the reload after the deletion rebuilds it.
    QPointer<Navigator> guard(navigator);
    QPointer<AppScope> scopeGuard(scope);
    const QString uuid = m_submission->examSubmissionUuid;
    auto* dialog = new AlertDialogWidget(
        [guard, scopeGuard, uuid] {
            if (scopeGuard) {
                // The deletion runs detached; the pop below does not wait for it.
                fireAndForget(deleteAndSayFailure(scopeGuard, uuid));
            }
            if (guard) {
                guard->pop();
            }
        },
        QStringLiteral("assets/images/delete.png"), kDeleteLabel,
        QStringLiteral("Apakah Anda yakin ingin menghapus riwayat latihan ini?"),
        /*isDelete=*/true, /*closeOnly=*/false);
    fireAndForget(navigator->showDialog(dialog, true));
}

// The background follows the same 10 px radius as the header plate.
void ExamCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(rect(), kRadius, kRadius);
    painter.fillPath(card, AppTheme::current().cardColor);
}

} // namespace velora
