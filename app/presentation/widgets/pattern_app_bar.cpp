#include "presentation/widgets/pattern_app_bar.h"

#include "core/assets/asset_images.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace velora {

namespace {
constexpr int kBackButtonSize = 48;
constexpr int kSideInset = 4;
} // namespace

PatternAppBar::PatternAppBar(const QString& title, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);

    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    QFont font(AppTheme::current().fontFamily);
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    QPalette white = m_title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(white);

    if (onBack) {
        m_back = new QToolButton(this);
        m_back->setAutoRaise(true);
        m_back->setCursor(Qt::PointingHandCursor);
        m_back->setIcon(DrawnIcons::arrowBack(Qt::white));
        m_back->setIconSize(QSize(24, 24));
        m_back->setAccessibleName(QStringLiteral("Kembali"));
        m_back->setToolTip(QStringLiteral("Kembali"));
        m_back->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; }"));
        connect(m_back, &QToolButton::clicked, this, [onBack = std::move(onBack)]() {
            const std::function<void()> action = onBack; // the action may close this page
            action();
        });
    }
}

QString PatternAppBar::title() const {
    return m_title->text();
}

void PatternAppBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The title is centred over the whole bar, not over the space beside the arrow.
    const int side = kSideInset + kBackButtonSize;
    m_title->setGeometry(side, 0, qMax(0, width() - 2 * side), height());
    if (m_back) {
        m_back->setGeometry(kSideInset, (height() - kBackButtonSize) / 2, kBackButtonSize,
                            kBackButtonSize);
    }
}

void PatternAppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), AppTheme::current().primary);
    const QPixmap pattern = AssetImages::pixmap(kPattern);
    if (pattern.isNull()) {
        return;
    }
    QSizeF shown = pattern.deviceIndependentSize();
    shown.scale(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0,
                        shown.width(), shown.height());
    painter.drawPixmap(target, pattern, QRectF(pattern.rect()));
}

} // namespace velora
