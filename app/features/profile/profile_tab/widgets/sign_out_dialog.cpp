/*
 * A confirmation card showing an image, a title and a question, with "Tidak" and "Keluar" buttons
 * below. "Tidak" pops the nearest navigator. "Keluar" runs the caller's callback and does not
 * close the card itself. Stretches spread the spare height evenly around the three parts inside
 * the fixed content height.
 */
#include "features/profile/profile_tab/widgets/sign_out_dialog.h"

#include "core/ui/dialog_default_button.h"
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
constexpr int kButtonMinimumWidth = 130;
constexpr int kDialogWidth = 400;

QLabel* centredLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain-text format keeps the strings from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

DialogActionButton* rowButton(const QString& text, DialogActionButton::Role role,
                              std::function<void()> onPressed, QWidget* parent) {
    auto* button = new DialogActionButton(text, role, std::move(onPressed), parent);
    // Each button has a fixed height and a minimum width of 130, so the two buttons are at least
    // that wide even with short labels.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setMinimumWidth(kButtonMinimumWidth);
    return button;
}
} // namespace

SignOutDialog::SignOutDialog(std::function<void()> onConfirm, QWidget* parent)
    : DialogCard(parent) {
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

    m_cancel = rowButton(
        QStringLiteral("Tidak"), DialogActionButton::Role::Cancel,
        [this]() {
            // The navigator is looked up when the button is pressed; if there is none, the press
            // does nothing.
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        },
        this);
    m_confirm = rowButton(QStringLiteral("Keluar"), DialogActionButton::Role::DeleteConfirm,
                          std::move(onConfirm), this);
    // Enter keeps the student signed in; "Keluar" only on purpose.
    DialogDefaultButton::mark(m_cancel);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    // Stretches before, between and after the buttons keep the pair centred with equal space
    // around them.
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

    setTextLabels(m_title, m_message);
}

QSize SignOutDialog::sizeHint() const {
    // The card is 400 wide and 350 + 2 × 20 = 390 high.
    return {kDialogWidth, kContentHeight + 2 * kPadding};
}

} // namespace velora
