#include "presentation/widgets/pattern_app_bar.h"

#include "core/assets/asset_images.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace velora {

PatternAppBar::PatternAppBar(const QString& title, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 0, 8, 0);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    const AppTheme& theme = AppTheme::current();
    QFont font = theme.font(TextStyle{Qt::white, 18, QFont::DemiBold});
    m_title->setFont(font);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(palette);
    m_title->setAccessibleName(title);
    // The title stays centred on the bar whatever sits at its sides.
    grid->addWidget(m_title, 0, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    if (onBack) {
        m_back = new QToolButton(this);
        m_back->setObjectName(QStringLiteral("appBarBack"));
        m_back->setAutoRaise(true);
        m_back->setIcon(DrawnIcons::arrowBack(Qt::white));
        m_back->setIconSize(QSize(24, 24));
        m_back->setAccessibleName(QStringLiteral("Kembali"));
        m_back->setToolTip(QStringLiteral("Kembali"));
        m_back->setCursor(Qt::PointingHandCursor);
        connect(m_back, &QToolButton::clicked, this, [action = std::move(onBack)]() { action(); });
        grid->addWidget(m_back, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

QString PatternAppBar::title() const {
    return m_title->text();
}

void PatternAppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), AppTheme::current().primary);
    const QPixmap pattern = AssetImages::pixmap(kPattern);
    if (pattern.isNull()) {
        return;
    }
    // Cover the bar, cropping what sticks out, centred.
    QSizeF shown = pattern.deviceIndependentSize();
    shown.scale(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0,
                        shown.width(), shown.height());
    painter.drawPixmap(target, pattern, QRectF(pattern.rect()));
}

} // namespace velora
