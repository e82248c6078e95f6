/*
 * Builds the home page's top panel. A layout column holds the logo and bell row, then the avatar
 * with the name and greeting. The search card is placed by hand so that it straddles the panel's
 * lower edge. The widget is taller than the painted blue panel by half the search height:
 * paintEvent fills only the panel strip, and resizeEvent sets the card across its border. After
 * construction, showUser and setUnreadCount are the only update points; the constructor calls
 * showUser with two nulls so the avatar and name start in the signed-out state.
 */
#include "features/main/home/widgets/home_header.h"

#include "core/assets/asset_images.h"
#include "features/profile/profile_tab/widgets/profile_header.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/avatar_circle.h"
#include "presentation/widgets/drawn_icons.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/letter_avatar.h"
#include "presentation/widgets/tappable_card.h"
#include "presentation/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace velora {

namespace {
const QColor kPanelBlue(0xFF4361AD);
const QColor kBadgeRed(0xFFF44336);
constexpr int kSideInset = 20;
constexpr int kTopInset = 40;
constexpr int kBellSize = 40;
constexpr int kBadgeSize = 18;
constexpr int kLogoHeight = 32;
} // namespace

HomeHeader::HomeHeader(QWidget* parent)
    : QWidget(parent) {
    // The search box hangs half below the panel.
    setFixedHeight(kPanelHeight + kSearchHeight / 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    // The bottom margin is the full search height, so the column's content ends where the card
    // begins. With kPanelHeight 250 and kSearchHeight 50, the widget is 275 tall, the laid-out
    // content ends at 225, and the card's top sits at 250 - 25 = 225.
    column->setContentsMargins(kSideInset, kTopInset, kSideInset, kSearchHeight);
    column->setSpacing(20);

    auto* top = new QHBoxLayout();
    auto* logo = new AssetImageView(QStringLiteral("assets/logos/logo-veloraapps.png"), this);
    logo->setImageHeight(kLogoHeight);
    top->addWidget(logo, 0, Qt::AlignLeft | Qt::AlignVCenter);
    top->addStretch(1);
    m_bell = new QToolButton(this);
    m_bell->setObjectName(QStringLiteral("notificationBell"));
    m_bell->setAccessibleName(QStringLiteral("Notifikasi"));
    m_bell->setAutoRaise(true);
    m_bell->setCursor(Qt::PointingHandCursor);
    m_bell->setFixedSize(kBellSize, kBellSize);
    m_bell->setIcon(DrawnIcons::bell(Qt::white, 24));
    m_bell->setIconSize(QSize(24, 24));
    // The bell only forwards its click to notificationsRequested; what opens is up to whoever
    // connects to that signal.
    connect(m_bell, &QToolButton::clicked, this, &HomeHeader::notificationsRequested);
    // The badge is a child of the bell and is in no layout, so setUnreadCount can pin it to the
    // bell's top right corner by hand.
    m_badge = new QLabel(m_bell);
    m_badge->setObjectName(QStringLiteral("unreadBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setMinimumSize(kBadgeSize, kBadgeSize);
    // A border radius of half the 18 px minimum makes a one-digit badge a circle; longer counts
    // widen it into a pill through the side padding.
    m_badge->setStyleSheet(QStringLiteral("background:%1;color:white;font-weight:bold;"
                                          "font-size:10px;border-radius:%2px;padding:0 4px;")
                               .arg(kBadgeRed.name())
                               .arg(kBadgeSize / 2));
    // Presses on the badge fall through to the bell underneath.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->hide();
    top->addWidget(m_bell, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(top);

    auto* person = new QHBoxLayout();
    person->setSpacing(12);
    m_avatar = new AvatarCircle(this);
    person->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(2);
    m_name = new ElidedLabel(
        {}, 2,
        [](const AppTheme&) {
            // The name and greeting ignore the theme and stay white, because they sit on the fixed
            // blue panel.
            return TextStyle{Qt::white, 16, QFont::Bold};
        },
        this);
    m_name->setObjectName(QStringLiteral("homeUserName"));
    auto* greeting = new ThemedLabel(
        kGreeting,
        [](const AppTheme&) {
            return TextStyle{Qt::white, 12, QFont::Normal};
        },
        this);
    lines->addWidget(m_name);
    lines->addWidget(greeting);
    person->addLayout(lines, 1);
    column->addLayout(person);
    column->addStretch(1);

    // The card is added to no layout; only resizeEvent sets its geometry.
    m_search = new TappableCard(this);
    m_search->setObjectName(QStringLiteral("homeSearchBox"));
    m_search->setAccessibleName(kSearchText);
    m_search->setCornerRadius(12);
    auto* searchRow = new QHBoxLayout(m_search);
    searchRow->setContentsMargins(16, 0, 16, 0);
    auto* hint = new ThemedLabel(
        kSearchText, [](const AppTheme& theme) { return theme.bodyMedium; }, m_search);
    // The hint and the icon let mouse events through, so a tap anywhere on the card reaches the
    // TappableCard.
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The search picture is drawn white for the title bars: tint it to show on the card.
    auto* icon = new QLabel(m_search);
    const QPixmap picture = AssetImages::pixmap(QStringLiteral("assets/icons/search.png"))
                                .scaledToHeight(20, Qt::SmoothTransformation);
    QPixmap tinted(picture.size());
    tinted.fill(Qt::transparent);
    {
        // SourceIn keeps the picture's alpha but replaces its colour with the theme's icon colour.
        // The painter lives in its own block so that it finishes before the pixmap is handed to
        // the label.
        QPainter painter(&tinted);
        painter.drawPixmap(0, 0, picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(tinted.rect(), AppTheme::current().icon);
    }
    icon->setPixmap(tinted);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    searchRow->addWidget(hint, 1);
    searchRow->addWidget(icon);
    m_search->setOnTap([this] { Q_EMIT searchRequested(); });
    // Starts from the empty state, so the avatar and name are set before any user arrives.
    showUser(nullptr, nullptr);
}

void HomeHeader::showUser(const User* user, const UserDetail* detail) {
    m_avatar->setAvatar(LetterAvatar::of(user, detail));
    // The same name rule as the profile header: the Google name when the record has one.
    m_name->setText(ProfileHeader::displayName(user));
}

void HomeHeader::setUnreadCount(qsizetype count) {
    // The text is set even at zero, while the badge is hidden.
    m_badge->setVisible(count > 0);
    m_badge->setText(QString::number(count));
    m_badge->adjustSize();
    // adjustSize fits the label to its text, and the move puts its right edge on the bell's right
    // edge. For example, a 26 px wide "123" badge lands at x = 40 - 26 = 14.
    m_badge->move(kBellSize - m_badge->width(), 0);
}

QString HomeHeader::nameText() const {
    return m_name->text();
}

void HomeHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The card spans the width less 20 px on each side. Its top is at 250 - 25 = 225, so half of
    // it lies over the blue panel and half below it, inside the widget's 275 px height.
    m_search->setGeometry(kSideInset, kPanelHeight - kSearchHeight / 2, width() - 2 * kSideInset,
                          kSearchHeight);
}

void HomeHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect panel(0, 0, width(), kPanelHeight);
    // Only the top kPanelHeight is filled. This widget paints nothing in the strip below it, where
    // the lower half of the card sits.
    painter.fillRect(panel, kPanelBlue);
    const QPixmap pattern = AssetImages::pixmap(QStringLiteral("assets/patterns/Star.png"));
    // If the pattern asset is missing, the panel stays plain blue.
    if (!pattern.isNull()) {
        // KeepAspectRatioByExpanding scales the pattern until it covers the panel both ways.
        // Centring and clipping then crop the overflow evenly: a 100x100 pattern on a 400x250
        // panel becomes 400x400 and loses 75 px at the top and 75 px at the bottom.
        const QSize scaled = pattern.size().scaled(panel.size(), Qt::KeepAspectRatioByExpanding);
        QRect target(QPoint(), scaled);
        target.moveCenter(panel.center());
        painter.setClipRect(panel);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, pattern);
    }
}

} // namespace velora
