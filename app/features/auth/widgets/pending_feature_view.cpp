/*
 * Builds a centred placeholder page: a heading with the title, the not-available text, and a
 * stretch below them. The back button is created and inserted at the top the first time setOnBack
 * is called. addAction inserts each button just above the stretch, so actions sit under the text
 * in the order they were added.
 */
#include "features/auth/widgets/pending_feature_view.h"

#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"
#include "presentation/widgets/secondary_button.h"
#include "presentation/widgets/themed_label.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace velora {

PendingFeatureView::PendingFeatureView(const QString& title, std::function<void()> onBack,
                                       QWidget* parent)
    : QWidget(parent)
    , m_title(title) {
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new ThemedLabel(
        title, [](const AppTheme& theme) { return theme.displaySmall; }, this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* text = new ThemedLabel(
        kNotAvailableText, [](const AppTheme& theme) { return theme.bodyLarge; }, this);
    text->setObjectName(QStringLiteral("pendingText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // The stretch must stay the last item in the layout, because addAction inserts its buttons
    // right before it.
    column->addStretch(1);
    if (onBack) {
        setOnBack(std::move(onBack));
    }
}

void PendingFeatureView::setOnBack(std::function<void()> onBack) {
    // The button is built only once; later calls only replace its action.
    if (!m_back) {
        m_back = new QToolButton(this);
        m_back->setObjectName(QStringLiteral("backButton"));
        m_back->setAutoRaise(true);
        m_back->setIcon(DrawnIcons::arrowBack(AppTheme::current().icon));
        m_back->setIconSize(QSize(24, 24));
        m_back->setText(QStringLiteral("Kembali"));
        m_back->setAccessibleName(QStringLiteral("Kembali"));
        m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_back->setCursor(Qt::PointingHandCursor);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_back, 0, Qt::AlignLeft);
    }
    // Removes the previous action's connection, so a click runs only the newest action.
    disconnect(m_back, &QToolButton::clicked, this, nullptr);
    connect(m_back, &QToolButton::clicked, this, [action = std::move(onBack)]() { action(); });
}

SecondaryButton* PendingFeatureView::addAction(const QString& label,
                                               std::function<void()> onPressed) {
    auto* button = new SecondaryButton(label, std::move(onPressed),
                                       std::numeric_limits<qreal>::infinity(), {}, 8, this);
    auto* column = static_cast<QVBoxLayout*>(layout());
    // count() - 1 is the index of the stretch, so the button lands just above it whether or not
    // the back button was inserted at the top.
    column->insertWidget(column->count() - 1, button);
    return button;
}

} // namespace velora
