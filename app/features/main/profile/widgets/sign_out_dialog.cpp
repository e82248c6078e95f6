/*
 * A rounded confirmation card for signing out: a picture, a bold title and a message, then a
 * cancel button and a confirm button on one row. Cancel pops the nearest Navigator, if there is
 * one; confirm runs only the callback handed in, and nothing here closes the card. Label fonts and
 * colours come from the current AppTheme and are reapplied whenever the palette or style changes.
 * paintEvent fills the rounded surface in the theme's surface colour.
 */
#include "features/main/profile/widgets/sign_out_dialog.h"

#include "core/ui/navigator.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/dialog_action_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kPadding = 20;
constexpr qreal kCornerRadius = 12;
constexpr int kButtonMinimumWidth = 130;
constexpr int kDialogWidth = 400;

// Plain text keeps the strings from being read as markup, and word wrap lets long text break
// within the dialog's width.
QLabel* centredLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Each button is at least 130 px wide, and its height is fixed at what DialogActionButton asks
// for.
DialogActionButton* rowButton(const QString& text, DialogActionButton::Role role,
                              std::function<void()> onPressed, QWidget* parent) {
    auto* button = new DialogActionButton(text, role, std::move(onPressed), parent);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setMinimumWidth(kButtonMinimumWidth);
    return button;
}
} // namespace

SignOutDialog::SignOutDialog(std::function<void()> onConfirm, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(QStringLiteral("Konfirmasi Keluar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);

    auto* image = new AssetImageView(QStringLiteral("assets/images/sign_out.png"), this);
    image->setImageHeight(kImageHeight);
    m_title = centredLabel(QStringLiteral("Konfirmasi Keluar"), this);
    m_message =
        centredLabel(QStringLiteral("Apakah Anda yakin ingin keluar dari akun Anda?"), this);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(4);
    titles->addWidget(m_title);
    titles->addWidget(m_message);

    // Cancel depends on a Navigator being found above the dialog; without one, the tap does
    // nothing.
    m_cancel = rowButton(
        QStringLiteral("Tidak"), DialogActionButton::Role::Cancel,
        [this]() {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        },
        this);
    // The confirm button takes ownership of onConfirm.
    m_confirm = rowButton(QStringLiteral("Keluar"), DialogActionButton::Role::DeleteConfirm,
                          std::move(onConfirm), this);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    // Stretches before, between and after the buttons centre them with equal gaps.
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    buttons->addStretch(1);

    // Even space around the three parts, inside a content area of fixed height.
    column->addStretch(1);
    column->addWidget(image);
    column->addStretch(1);
    column->addLayout(titles);
    column->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    // Styling is applied here once, because changeEvent only reacts to later changes.
    refreshFromTheme();
}

QSize SignOutDialog::sizeHint() const {
    // A fixed 400 px width, with a height of the content area plus padding above and below.
    return {kDialogWidth, kContentHeight + 2 * kPadding};
}

void SignOutDialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only palette and style changes restyle the labels; other change events just pass to QWidget.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshFromTheme();
    }
}

void SignOutDialog::refreshFromTheme() {
    const AppTheme& theme = AppTheme::current();
    // Sets the font and the WindowText colour, which is the role a QLabel draws its text with.
    const auto style = [&theme](QLabel* label, const TextStyle& text) {
        label->setFont(theme.font(text));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text.color);
        label->setPalette(palette);
    };
    style(m_title, theme.titleMedium.withWeight(QFont::Bold));
    style(m_message, theme.bodySmall);
    update();
}

void SignOutDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // Only the rounded shape is filled, antialiased, and the area outside its corners is left
    // unpainted.
    painter.fillPath(outline, AppTheme::current().colorScheme.surface);
}

} // namespace velora
