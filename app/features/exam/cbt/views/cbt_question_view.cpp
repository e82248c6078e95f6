/*
 * Builds the page for one exam question, fixed at the state object's current index when it is
 * constructed: a title bar with a drawer button, the header pills and exam name, the question's
 * HTML, one option card per listed option, and a bottom bar of back, doubt and forward controls.
 * Taps go to the ExamProvider by question id and option code, and the view does not change its own
 * selection, so its owner calls refresh() to show what the provider then holds. The constructor
 * relabels the forward button only after buildBottomBar has made it and builds the drawer last;
 * setTimeText needs the time pill that buildHeader creates.
 */
#include "features/exam/cbt/views/cbt_question_view.h"

#include "core/assets/asset_images.h"
#include "core/async/fire_and_forget.h"
#include "features/exam/cbt/views/exam_grid_legend.h"
#include "features/exam/widgets/color_legend.h"
#include "features/exam/widgets/doubt_toggle.h"
#include "features/exam/widgets/exam_scroll_column.h"
#include "features/exam/widgets/html_text_view.h"
#include "features/exam/widgets/option_card.h"
#include "features/exam/widgets/pill_widget.h"
#include "features/exam/widgets/question_grid.h"
#include "features/exam/widgets/question_header.h"
#include "features/exam/widgets/question_menu_button.h"
#include "features/exam/widgets/side_drawer.h"
#include "features/exam/widgets/step_bar.h"
#include "features/exam/widgets/step_button.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"
#include "presentation/widgets/pattern_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace velora {

namespace {

// Window width in pixels above which the bottom bar's controls sit 100 pixels apart instead of 8.
constexpr int kWideWindow = 1000;

// The card under the pills: a grey tag and the exam's name.
class ExamNameCard : public QWidget {
public:
    ExamNameCard(const QString& name, QWidget* parent)
        : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        auto* tag = new QLabel(this);
        QPixmap icon = AssetImages::pixmap(QStringLiteral("assets/icons/tags.png"));
        if (!icon.isNull()) {
            // Scales to 20 logical pixels times the pixmap's device pixel ratio, e.g. 40 by 40 at
            // a ratio of 2.
            icon = icon.scaled(QSize(20, 20) * icon.devicePixelRatio(), Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
            QPainter tint(&icon);
            // SourceIn keeps each pixel's alpha and replaces its colour, turning the icon into a
            // grey silhouette of the same shape.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(icon.rect(), QColor(0xFF9E9E9E));
            tint.end();
            tag->setPixmap(icon);
        }
        row->addWidget(tag);
        auto* text = new QLabel(name, this);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        const AppTheme& theme = AppTheme::current();
        text->setFont(theme.font(theme.bodyLarge.withWeight(QFont::DemiBold)));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(theme.bodyLarge.color.name()));
        row->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::current().cardColor);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

CbtQuestionView::CbtQuestionView(ExamProvider& provider, const QString& timeText,
                                 std::function<void()> onShowSummary, QWidget* parent)
    : QWidget(parent)
    , m_provider(&provider)
    , m_onShowSummary(std::move(onShowSummary))
    , m_index(provider.currentQuestionIndex()) {
    // at() needs the current index to lie within the question list; the caller checks for an empty
    // list before it builds this view.
    const ExamQuestionModel question = provider.questions().at(m_index);
    m_questionId = question.examQuestionId;
    m_examName = provider.activeExam() ? provider.activeExam()->examName : QString();
    // The last question gets a finish action instead of a next one, e.g. index 9 of 10 questions.
    const bool isLast = m_index == provider.questions().size() - 1;

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Its close button closes the page; the try keeps running on the service.
    m_appBar = new PatternAppBar(kTitle, PatternAppBar::Leading::Close, this);
    // The drawer does not exist yet at this point; the lambda checks m_drawer at click time, after
    // buildDrawer has run.
    m_drawerButton = addQuestionMenuButton(*m_appBar);
    connect(m_drawerButton, &QToolButton::clicked, this, [this] {
        if (m_drawer) {
            m_drawer->open();
        }
    });
    page->addWidget(m_appBar);

    // Header, question and options scroll together; the bars stay.
    auto* scroll = new ExamScrollColumn(QMargins(20, 20, 20, 20), 16, this);
    QWidget* content = scroll->content();
    QVBoxLayout* column = scroll->column();
    column->addWidget(buildHeader(content));

    const AppTheme& theme = AppTheme::current();
    m_questionText = new HtmlTextView(question.questionText, content);
    QFont questionFont(AppFonts::family());
    questionFont.setPixelSize(20);
    m_questionText->setBaseFont(questionFont);
    m_questionText->setTextColor(theme.titleMedium.color);
    m_questionText->setBlockAlignment(Qt::AlignJustify);
    column->addWidget(m_questionText);

    const QList<ExamQuestionOption> options = question.listedOptions();
    for (int p = 0; p < options.size(); ++p) {
        // Options are told apart by their field code: two options may read alike once their
        // markup is gone, and a picture-only option reads as nothing at all.
        const QString code = options.at(p).code;
        // The card only reports the tap, by code, to the provider; which card shows as selected is
        // set later by refresh().
        auto* card = new OptionCard(
            p, options.at(p).html, false,
            [this, code] {
                if (m_provider) {
                    m_provider->selectAnswer(m_questionId, code);
                }
            },
            content);
        column->addWidget(card);
        m_options.append(card);
        // Kept parallel to m_options, so index p in both lists names the same option.
        m_optionCodes.append(code);
    }
    column->addStretch(1);
    page->addWidget(scroll, 1);
    page->addWidget(buildBottomBar());

    // This runs after buildBottomBar, because m_forward exists only from then on.
    if (isLast) {
        m_forward->setText(QStringLiteral("Selesai"));
        m_forward->setMark(StepButton::Mark::Check);
    }
    buildDrawer();
    setTimeText(timeText);
    // Shows any answer and doubt mark already held, e.g. when the user returns to a question
    // already answered.
    refresh();
}

QWidget* CbtQuestionView::buildHeader(QWidget* parent) {
    auto* header = new QuestionHeader(m_index + 1, QStringLiteral("Waktu"), QString(), parent);
    m_numberPill = header->numberPill();
    m_timePill = header->sidePill();
    header->addBelow(new ExamNameCard(m_examName, header));
    return header;
}

QWidget* CbtQuestionView::buildBottomBar() {
    auto* bar = new StepBar(this);
    QHBoxLayout* row = bar->row();
    row->setSpacing(0);
    ExamProvider* provider = m_provider;
    m_back = new StepButton(
        StepButton::Kind::Back, QStringLiteral("Kembali"),
        m_index >= 1 ? std::function<void()>([provider] { provider->previousQuestion(); })
                     : std::function<void()>(),
        bar);
    m_doubt = new DoubtToggle(
        false,
        [this](bool doubtful) {
            if (m_provider) {
                m_provider->setDoubt(m_questionId, doubtful);
            }
        },
        bar);
    const bool isLast = m_index == provider->questions().size() - 1;
    std::function<void()> forward;
    if (isLast) {
        // On the last question, forward submits the attempt and, through the extra click
        // connection below, also opens the question list.
        forward = [provider] { fireAndForget(provider->submitAttempt()); };
    } else {
        forward = [provider] { provider->nextQuestion(); };
    }
    m_forward = new StepButton(StepButton::Kind::Forward, QStringLiteral("Lanjut"), forward, bar);
    if (isLast) {
        // The question list opens after the answer has gone out.
        connect(m_forward, &QAbstractButton::clicked, this, [this] {
            if (m_onShowSummary) {
                // Copied before the call, so the callback survives if running it replaces this
                // view.
                const std::function<void()> show = m_onShowSummary;
                show();
            }
        });
    }
    // Both gaps start at 8 pixels; updateGaps widens them to 100 on wide windows.
    m_firstGap = new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_secondGap = new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addStretch(1);
    row->addWidget(m_back);
    row->addSpacerItem(m_firstGap);
    row->addWidget(m_doubt);
    row->addSpacerItem(m_secondGap);
    row->addWidget(m_forward);
    row->addStretch(1);
    return bar;
}

void CbtQuestionView::buildDrawer() {
    // Created without a parent; it is handed to the SideDrawer below as its body.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(20);
    m_drawerGrid = new QuestionGrid(
        *m_provider, true,
        [this](int index) {
            if (m_provider) {
                m_provider->goToQuestion(index);
            }
            if (m_drawer) {
                m_drawer->close();
            }
        },
        body);
    column->addWidget(m_drawerGrid);
    column->addWidget(examGridLegend(body));
    column->addStretch(1);
    m_drawer = new SideDrawer(kDrawerTitle, body, this);
}

void CbtQuestionView::refresh() {
    if (!m_provider) {
        return;
    }
    // Looks up the answer by question id; no entry means no card is selected.
    const auto answer = m_provider->answers().constFind(m_questionId);
    const bool answered = answer != m_provider->answers().constEnd();
    for (int p = 0; p < m_options.size(); ++p) {
        // Each card whose code matches the stored selected option is shown selected; with no
        // answer, every card is cleared.
        m_options.at(p)->setSelected(answered && answer->selectedOption == m_optionCodes.at(p));
    }
    m_doubt->setDoubtful(m_provider->isDoubtful(m_questionId));
}

void CbtQuestionView::setTimeText(const QString& text) {
    // m_timePill comes from buildHeader, which the constructor runs before its first call here.
    m_timePill->setValue(text);
}

int CbtQuestionView::bottomGap() const {
    // Uses the top-level window's width, not this view's: a 1200-pixel window gives 100, and one
    // of exactly 1000 gives 8.
    return window()->width() > kWideWindow ? 100 : 8;
}

void CbtQuestionView::updateGaps() {
    const int gap = bottomGap();
    // The layout changes only when the wanted gap differs, so repeated resizes on the same side of
    // the threshold do no layout work; the first gap stands for both because they always change
    // together.
    if (m_firstGap->sizeHint().width() != gap) {
        m_firstGap->changeSize(gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        m_secondGap->changeSize(gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        // QSpacerItem::changeSize does not relayout by itself, so the bar's layout is invalidated
        // to apply the new size.
        if (m_forward->parentWidget()->layout()) {
            m_forward->parentWidget()->layout()->invalidate();
        }
    }
}

void CbtQuestionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Any resize may cross the wide-window threshold, so the gaps are recomputed.
    updateGaps();
}

} // namespace velora
