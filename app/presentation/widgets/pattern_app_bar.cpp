/*
 * Draws the inner pages' title bar: a primary-colour fill with the pattern asset scaled over it.
 * The title label, optional leading button and right-hand action box are children placed by hand
 * in resizeEvent, not by a layout on the bar. Every added action goes through addActionWidget,
 * which reruns that placement at once. The leading button pops the enclosing navigator when
 * closing is allowed, then emits leadingPressed in either case.
 */
#include "presentation/widgets/pattern_app_bar.h"

#include "core/assets/asset_images.h"
#include "core/ui/escape_actions.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace velora {

namespace {

QIcon closeIcon(const QColor& colour) {
    // Drawn at 48x48 with the lines from 14 to 34, so the cross fills the middle 20 pixels and
    // stays sharp at the 24-pixel icon size.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(14, 14), QPointF(34, 34));
    painter.drawLine(QPointF(34, 14), QPointF(14, 34));
    return QIcon(pixmap);
}

QToolButton* iconButton(const QIcon& icon, const QString& name, QSize iconSize, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(iconSize);
    button->setText(name);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCursor(Qt::PointingHandCursor);
    // White icons straight on the bar: no button face of the theme's sheet.
    button->setStyleSheet(QStringLiteral(
        "QToolButton { background: transparent; border: none; border-radius: 24px; }"
        "QToolButton:hover, QToolButton:pressed { background: rgba(255, 255, 255, 40); }"));
    // With a height of 56 the button is 48 square, so the 24-pixel corner radius makes its hover
    // face a circle.
    button->setFixedSize(PatternAppBar::kHeight - 8, PatternAppBar::kHeight - 8);
    return button;
}

} // namespace

PatternAppBar::PatternAppBar(const QString& title, Leading leading, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The title is centred on the whole bar, whatever sits at its sides.
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_title->setAccessibleName(title);
    setTitleStyle(18, QFont::DemiBold);

    if (leading != Leading::None) {
        const QString name =
            leading == Leading::Back ? QStringLiteral("Kembali") : QStringLiteral("Tutup");
        const QIcon icon =
            leading == Leading::Back ? DrawnIcons::arrowBack(Qt::white) : closeIcon(Qt::white);
        m_leading = iconButton(icon, name, QSize(24, 24), this);
        // At (4, 4) the 48-pixel button sits centred in the 56-high bar.
        m_leading->move(4, 4);
        connect(m_leading, &QToolButton::clicked, this, &PatternAppBar::closePage);
        EscapeActions::markBack(m_leading);
    }

    m_actionBox = new QWidget(this);
    m_actions = new QHBoxLayout(m_actionBox);
    m_actions->setContentsMargins(0, 0, 4, 0);
    m_actions->setSpacing(0);
    setAccessibleName(title);
}

void PatternAppBar::setTitle(const QString& title) {
    m_title->setText(title);
    m_title->setAccessibleName(title);
    setAccessibleName(title);
}

QString PatternAppBar::title() const {
    return m_title->text();
}

void PatternAppBar::setTitleStyle(int pixelSize, QFont::Weight weight) {
    QFont font(AppTheme::current().fontFamily);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    m_title->setFont(font);
}

QToolButton* PatternAppBar::addAction(const QString& iconAsset, const QString& name,
                                      int iconWidth) {
    const QPixmap picture = AssetImages::pixmap(iconAsset);
    // The height keeps the asset's aspect ratio: a 40x20 picture at width 20 gets 10; a missing or
    // zero-width picture gets a square.
    const int iconHeight = picture.isNull() || picture.width() == 0
                               ? iconWidth
                               : iconWidth * picture.height() / picture.width();
    QToolButton* button =
        iconButton(QIcon(picture), name, QSize(iconWidth, iconHeight), m_actionBox);
    addActionWidget(button);
    return button;
}

QToolButton* PatternAppBar::addAction(const QIcon& icon, const QString& name,
                                      std::function<void()> onPressed) {
    QToolButton* button = iconButton(icon, name, QSize(24, 24), m_actionBox);
    // An empty callback makes the button do nothing.
    connect(button, &QToolButton::clicked, this, [run = std::move(onPressed)] {
        if (run) {
            run();
        }
    });
    addActionWidget(button);
    return button;
}

void PatternAppBar::addActionWidget(QWidget* widget) {
    m_actions->addWidget(widget);
    // Calls the placement directly so the new action width takes effect now; the null event is
    // never read.
    resizeEvent(nullptr);
}

void PatternAppBar::closePage() {
    // When closing is turned off or no navigator holds the bar, the press only emits
    // leadingPressed.
    Navigator* navigator = m_leadingClosesPage ? Navigator::of(this) : nullptr;
    if (navigator) {
        navigator->pop();
    }
    Q_EMIT leadingPressed();
}

void PatternAppBar::resizeEvent(QResizeEvent*) {
    const QSize actions = m_actionBox->sizeHint();
    m_actionBox->setGeometry(width() - actions.width(), 0, actions.width(), height());
    // Both sides get the same margin so the title is centred on the whole bar: with a leading
    // button and actions 30 wide, side is 56 + 4 = 60 and the title runs from 60 to width - 60.
    const int side = std::max(m_leading ? kHeight : 0, actions.width()) + 4;
    m_title->setGeometry(side, 0, std::max(0, width() - 2 * side), height());
}

void PatternAppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::current().primary);
    const QPixmap pattern = AssetImages::pixmap(kPatternAsset);
    if (!pattern.isNull()) {
        // Covers the bar: scaled to fill it, centred, the overflow cut off.
        const QSize scaled = pattern.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        QRect target(QPoint(), scaled);
        target.moveCenter(rect().center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, pattern);
    }
}

} // namespace velora
