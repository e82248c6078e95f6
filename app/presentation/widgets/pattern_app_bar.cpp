#include "presentation/widgets/pattern_app_bar.h"

#include "core/assets/asset_images.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace velora {

PatternAppBar::PatternAppBar(const QString& title, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);

    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(title);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(AppTheme::current().fontFamily);
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    QPalette white = m_title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(white);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 8, 0);
    m_leading = new QHBoxLayout;
    m_trailing = new QHBoxLayout;
    row->addLayout(m_leading);
    row->addStretch(1);
    row->addLayout(m_trailing);
}

QString PatternAppBar::title() const {
    return m_title->text();
}

void PatternAppBar::setTitle(const QString& title) {
    m_title->setText(title);
    setAccessibleName(title);
}

QToolButton* PatternAppBar::addBackButton() {
    QToolButton* back = makeButton(DrawnIcons::arrowBack(Qt::white), kBackName, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    back->setObjectName(QStringLiteral("backButton"));
    m_leading->addWidget(back);
    return back;
}

QToolButton* PatternAppBar::addAction(const QIcon& icon, const QString& accessibleName,
                                      std::function<void()> onPressed) {
    QToolButton* button = makeButton(icon, accessibleName, std::move(onPressed));
    m_trailing->addWidget(button);
    return button;
}

QToolButton* PatternAppBar::makeButton(const QIcon& icon, const QString& accessibleName,
                                       std::function<void()> onPressed) {
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setText(accessibleName);
    button->setAccessibleName(accessibleName);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    connect(button, &QToolButton::clicked, this, [action = std::move(onPressed)] {
        if (action) {
            action();
        }
    });
    return button;
}

QIcon PatternAppBar::whiteIcon(const QString& assetName) {
    QPixmap pixmap = AssetImages::pixmap(assetName);
    if (pixmap.isNull()) {
        return {};
    }
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), Qt::white);
    painter.end();
    return QIcon(pixmap);
}

void PatternAppBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Centred over the whole bar, whatever the buttons at either side take.
    m_title->setGeometry(56, 0, std::max(0, width() - 112), height());
    m_title->lower();
}

void PatternAppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), AppTheme::current().primary);
    const QPixmap pattern = AssetImages::pixmap(kPatternAsset);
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
