/*
 * Shows the completion page of a finished try: a heading, the badge, a message, an optional list
 * of question numbers whose answers were not received, and a forward button. These sit over a
 * coloured ground with two corner pictures. One QVariantAnimation runs a clock from 0 to 1 over
 * `kDurationMs`, and `applyClock` maps it to an elastic badge scale, text fading in over 0.3 to
 * 0.8 and the button over 0.6 to 1. The forward button reloads the exam lists and pops the page.
 */
#include "features/exam/gamification/views/gamification_view.h"

#include "core/assets/asset_images.h"
#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "features/exam/gamification/views/completion_badge.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/widgets/drawn_icons.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace velora {

namespace {

constexpr int kColumnWidth = 600;
const QString kPixel = QStringLiteral("assets/icons/pixel.png");

// The opacity becomes the alpha of the text colour; for example, 0.7 gives 179 of 255.
QLabel* centredText(const QString& text, int size, bool bold, qreal opacity, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font(AppFonts::family());
    font.setPixelSize(size);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, %1); background: transparent;")
                             .arg(qRound(opacity * 255)));
    return label;
}

// The share of the interval [begin, end] of the clock that has passed, eased in.
double intervalShare(const QEasingCurve& curve, double clock, double begin, double end) {
    // For example, clock 0.55 over 0.3 to 0.8 is (0.55 - 0.3) / 0.5 = 0.5 of the interval before
    // the curve. A clock outside the interval is clamped to 0 or 1.
    return curve.valueForProgress(qBound(0.0, (clock - begin) / (end - begin), 1.0));
}

} // namespace

GamificationView::GamificationView(QWidget* parent)
    : QWidget(parent)
    , _badgeScaleAnimation(QEasingCurve::OutElastic)
    , m_easeIn(QEasingCurve::BezierSpline) {
    setAccessibleName(QStringLiteral("Latihan Selesai"));
    // An elastic ease-out that overshoots and settles at 1, so the badge grows from nothing past
    // its full size and back.
    _badgeScaleAnimation.setAmplitude(1.0);
    _badgeScaleAnimation.setPeriod(0.7);
    // An ease-in curve for the fades: slow at first, full speed at the end.
    m_easeIn.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);

    auto* content = new QWidget(scroll);
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(20, 0, 20, 0);
    auto* columnWidget = new QWidget(content);
    columnWidget->setMaximumWidth(kColumnWidth);
    centre->addWidget(columnWidget);
    m_column = new QVBoxLayout(columnWidget);
    m_column->setContentsMargins(0, 20, 0, 20);
    m_column->setSpacing(0);
    // The column runs stretch, heading, spacing, badge, spacing, message, spacing, button,
    // stretch; `resizeEvent` addresses the spacings by those indexes.
    m_column->addStretch(1);

    m_heading = new QWidget(columnWidget);
    auto* heading = new QVBoxLayout(m_heading);
    heading->setContentsMargins(0, 0, 0, 0);
    heading->addWidget(centredText(kTitle, 28, true, 1.0, m_heading));
    heading->addWidget(centredText(kSubtitle, 16, false, 0.7, m_heading));
    m_headingFade = new QGraphicsOpacityEffect(m_heading);
    m_heading->setGraphicsEffect(m_headingFade);
    m_column->addWidget(m_heading);
    m_column->addSpacing(0); // 4 % of the page's height, set on resize

    m_badge = new CompletionBadge(columnWidget);
    m_column->addWidget(m_badge, 0, Qt::AlignHCenter);
    m_column->addSpacing(0); // 1 %

    m_message = centredText(kMessage, 16, false, 0.7, columnWidget);
    // Rebuilt as escaped rich text so the line height can be set; the accessible name keeps the
    // plain message.
    m_message->setText(
        QStringLiteral("<div style=\"line-height: 150%;\">%1</div>").arg(kMessage.toHtmlEscaped()));
    m_message->setTextFormat(Qt::RichText);
    m_message->setAccessibleName(kMessage);
    m_messageFade = new QGraphicsOpacityEffect(m_message);
    m_message->setGraphicsEffect(m_messageFade);
    m_column->addWidget(m_message);
    m_column->addSpacing(0); // 4 %

    auto* next = new QToolButton(columnWidget);
    next->setFixedSize(64, 64);
    next->setIcon(DrawnIcons::arrowForward(kGround));
    next->setIconSize(QSize(24, 24));
    next->setText(QStringLiteral("Lanjut"));
    next->setAccessibleName(QStringLiteral("Lanjut"));
    next->setToolButtonStyle(Qt::ToolButtonIconOnly);
    next->setCursor(Qt::PointingHandCursor);
    next->setStyleSheet(
        QStringLiteral("QToolButton { background: white; border: none; border-radius: 32px; }"));
    connect(next, &QToolButton::clicked, this, &GamificationView::onNext);
    m_next = next;
    m_buttonFade = new QGraphicsOpacityEffect(m_next);
    m_next->setGraphicsEffect(m_buttonFade);
    m_column->addWidget(m_next, 0, Qt::AlignHCenter);
    m_column->addStretch(1);
    scroll->setWidget(content);

    _controller = new QVariantAnimation(this);
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    _controller->setDuration(kDurationMs);
    connect(_controller, &QVariantAnimation::valueChanged, this, &GamificationView::applyClock);
    // Applied once before the start, so the first frame already shows a badge of scale 0 and
    // hidden texts and button.
    applyClock();
    _controller->start();
}

GamificationView::~GamificationView() = default;

void GamificationView::setUnreceivedAnswers(const QList<int>& questionNumbers) {
    // An empty list hides an earlier notice instead of removing it.
    if (questionNumbers.isEmpty()) {
        if (m_unreceived) {
            m_unreceived->hide();
        }
        return;
    }
    QStringList numbers;
    for (int number : questionNumbers) {
        numbers << QString::number(number);
    }
    // Created once, just below the message, and reused by later calls. For example, {3, 7} fills
    // `kUnreceivedText` with "3, 7".
    if (!m_unreceived) {
        m_unreceived = centredText(QString(), 16, true, 1.0, m_message->parentWidget());
        m_unreceived->setObjectName(QStringLiteral("unreceivedAnswers"));
        m_column->insertWidget(m_column->indexOf(m_message) + 1, m_unreceived);
    }
    m_unreceived->setText(kUnreceivedText.arg(numbers.join(QStringLiteral(", "))));
    m_unreceived->show();
}

double GamificationView::clock() const {
    // Before the first start, the animation is stopped at time 0 and the clock reads 0. After it
    // ends, the time is the full duration, so the end value 1.0 is kept.
    return _controller->state() == QAbstractAnimation::Stopped && _controller->currentTime() == 0
               ? 0.0
               : _controller->currentValue().toDouble();
}

double GamificationView::badgeScale() const {
    return _badgeScaleAnimation.valueForProgress(clock());
}

double GamificationView::textOpacity() const {
    return intervalShare(m_easeIn, clock(), 0.3, 0.8);
}

double GamificationView::buttonOpacity() const {
    return intervalShare(m_easeIn, clock(), 0.6, 1.0);
}

void GamificationView::applyClock() {
    m_headingFade->setOpacity(textOpacity());
    m_messageFade->setOpacity(textOpacity());
    m_buttonFade->setOpacity(buttonOpacity());
    // The badge takes the raw clock for its stars and the elastic value for its scale.
    m_badge->setAnimation(badgeScale(), clock());
}

void GamificationView::onNext() {
    // The reload runs only when an AppScope is found, and the page is popped only when the
    // navigator has a page under it.
    if (AppScope::of(this)) {
        // The lists then show the finished try.
        fireAndForget(AppScope::read<ExamProvider>(this).fetchAllExams());
    }
    Navigator* navigator = Navigator::of(this);
    if (navigator && navigator->canPop()) {
        navigator->pop();
    }
}

void GamificationView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The badge side follows the width (300 wide gives 210). The spacings follow the height (800
    // high gives 32 and 8).
    m_badge->setSide(CompletionBadge::sideFor(width()));
    const int large = qRound(height() * 0.04);
    const int small = qRound(height() * 0.01);
    // The spacings follow the stretch and the heading: items 2, 4 and 6 of the column.
    const int gaps[] = {2, 4, 6};
    const int sizes[] = {large, small, large};
    for (int i = 0; i < 3; ++i) {
        // Only an item that is a spacer is resized; any other item at that index is left as it is.
        if (QSpacerItem* spacer = m_column->itemAt(gaps[i])->spacerItem()) {
            spacer->changeSize(0, sizes[i], QSizePolicy::Minimum, QSizePolicy::Fixed);
        }
    }
    // Invalidated so the column lays out again with the new spacer heights.
    m_column->invalidate();
}

void GamificationView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), kGround);
    const QPixmap pixel = AssetImages::pixmap(kPixel);
    if (pixel.isNull()) {
        return;
    }
    const double width = 0.6 * this->width();
    // The height keeps the picture's aspect at 0.6 of the page width; `qMax` keeps a zero-width
    // picture from dividing by zero.
    const double height = width * pixel.height() / qMax(1, pixel.width());
    painter.drawPixmap(QRectF(0, 0, width, height), pixel, QRectF(pixel.rect()));
    // The same picture turned by half a turn, 10 from the right and 30 from the bottom.
    painter.save();
    // After the half turn, the rectangle drawn at 0,0 extends up and to the left of this point.
    painter.translate(this->width() - 10, this->height() - 30);
    painter.rotate(180);
    painter.drawPixmap(QRectF(0, 0, width, height), pixel, QRectF(pixel.rect()));
    painter.restore();
}

} // namespace velora
