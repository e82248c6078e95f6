/*
 * Lays out the video dialog body as a title row above a player that takes the remaining height,
 * and paints a rounded card behind both. The back button pops the nearest navigator. The title
 * uses the app font family in the theme's primary colour.
 */
#include "features/book/book_content/widgets/video_material_dialog.h"

#include "core/ui/dialog_default_button.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"
#include "presentation/widgets/video_player_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace velora {

VideoMaterialDialog::VideoMaterialDialog(const QString& url, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("videoMaterialDialog"));
    setAccessibleName(kTitle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("videoDialogBack"));
    back->setAccessibleName(QStringLiteral("Kembali"));
    back->setAutoRaise(true);
    back->setIcon(DrawnIcons::arrowBack(QColor(Qt::gray)));
    back->setIconSize(QSize(24, 24));
    connect(back, &QToolButton::clicked, this, [this] {
        // With no navigator above the dialog, the click does nothing.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    titleRow->addWidget(back);
    DialogDefaultButton::mark(back);
    auto* title = new QLabel(kTitle, this);
    // Plain text keeps the title from being read as rich text.
    title->setTextFormat(Qt::PlainText);
    QFont font(AppFonts::family());
    font.setPixelSize(18);
    font.setWeight(QFont::Bold);
    title->setFont(font);
    // Only WindowText is set, on a copy of the label's palette, so every other role keeps its
    // current value.
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, AppTheme::current().primary);
    title->setPalette(palette);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    m_player = new VideoPlayerWidget(url, this);
    // Stretch factor 1 gives the player all the height left under the title row.
    column->addWidget(m_player, 1);
}

// Fills a rectangle with 8-pixel rounded corners using the theme's card colour, or the scaffold
// background when the card colour is invalid; the corners outside the path stay unpainted.
void VideoMaterialDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, AppTheme::current().cardColor.isValid()
                                ? AppTheme::current().cardColor
                                : AppTheme::current().scaffoldBackground);
}

} // namespace velora
