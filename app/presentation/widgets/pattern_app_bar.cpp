#include "presentation/widgets/pattern_app_bar.h"

#include "core/assets/asset_images.h"
#include "presentation/themes/app_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace velora {

PatternAppBar::PatternAppBar(const QString& title, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(4, 0, 4, 0);
    m_grid->setColumnStretch(1, 1);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAccessibleName(title);
    const AppTheme& theme = AppTheme::current();
    m_title->setFont(theme.font(theme.appBarTitle.withSize(20).withWeight(QFont::DemiBold)));
    m_title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The title spans the bar so that it stays centred whatever the buttons are.
    m_grid->addWidget(m_title, 0, 0, 1, 3, Qt::AlignCenter);
}

QString PatternAppBar::title() const {
    return m_title->text();
}

QToolButton* PatternAppBar::makeButton(const QIcon& icon, const QString& name,
                                       std::function<void()> onTap) {
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(48, 48);
    button->setText(name);
    button->setAccessibleName(name);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCursor(Qt::PointingHandCursor);
    // The style's raised look would draw a light box under the white icon.
    button->setStyleSheet(QStringLiteral(
        "QToolButton { background: transparent; border: none; border-radius: 24px; }"
        "QToolButton:hover, QToolButton:focus { background: rgba(255, 255, 255, 40); }"
        "QToolButton:pressed { background: rgba(255, 255, 255, 70); }"));
    connect(button, &QToolButton::clicked, this, [action = std::move(onTap)] {
        if (action) {
            const std::function<void()> run = action;
            run();
        }
    });
    return button;
}

QToolButton* PatternAppBar::setLeading(const QIcon& icon, const QString& name,
                                       std::function<void()> onTap) {
    delete m_leading;
    m_leading = makeButton(icon, name, std::move(onTap));
    m_grid->addWidget(m_leading, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return m_leading;
}

QToolButton* PatternAppBar::setTrailing(const QIcon& icon, const QString& tooltip,
                                        std::function<void()> onTap) {
    delete m_trailing;
    m_trailing = makeButton(icon, tooltip, std::move(onTap));
    m_trailing->setToolTip(tooltip);
    m_grid->addWidget(m_trailing, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    return m_trailing;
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
