#include "presentation/widgets/pattern_app_bar.h"

#include "core/assets/asset_images.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/cover_painting.h"
#include "presentation/widgets/drawn_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace velora {

namespace {
constexpr int kButtonSize = 48;
} // namespace

PatternAppBar::PatternAppBar(const QString& title, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("patternAppBar"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);

    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("appBarBack"));
    m_back->setAutoRaise(true);
    m_back->setIcon(DrawnIcons::arrowBack(Qt::white));
    m_back->setIconSize(QSize(24, 24));
    m_back->setFixedSize(kButtonSize, kButtonSize);
    m_back->setText(kBackName);
    m_back->setAccessibleName(kBackName);
    m_back->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    connect(m_back, &QToolButton::clicked, this, &PatternAppBar::goBack);
    row->addWidget(m_back);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    const AppTheme& theme = AppTheme::current();
    m_title->setFont(TextStyle{Qt::white, 14, QFont::DemiBold}.font(theme.fontFamily));
    m_title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    row->addWidget(m_title, 1);
    // As wide as the arrow, so the title stays in the middle of the bar.
    row->addSpacing(kButtonSize);

    setTitle(title);
}

QString PatternAppBar::title() const {
    return m_title->text();
}

void PatternAppBar::setTitle(const QString& title) {
    m_title->setText(title);
    setAccessibleName(title);
}

void PatternAppBar::goBack() {
    if (m_onBack) {
        const std::function<void()> action = m_onBack;
        action();
        return;
    }
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->canPop()) {
        navigator->pop();
    }
}

void PatternAppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), AppTheme::current().primary);
    paintCovering(painter, QRectF(rect()), AssetImages::pixmap(kPattern));
}

} // namespace velora
