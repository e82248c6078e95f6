/*
 * Builds the picture dialog's body as one padded column inside a DialogCard: picture, title,
 * message, then a row of one or two action buttons. The picture is kept at a fifth of the window's
 * height. It is resized at construction, on reparenting, on each show and on every window resize
 * reported by the watch. If the dialog host does not lay the body out, the body also moves itself
 * to keep its centre. `sizeHint` ties the width to the window and asks the layout for the height
 * at that width.
 */
#include "presentation/widgets/alert_dialog_widget.h"

#include "core/ui/dialog_default_button.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/dialog_action_button.h"
#include "presentation/widgets/window_resize_watch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kPadding = 20;
constexpr qreal kImageShareOfWindow = 0.2;
// The toolkit's dialog keeps 40 from the window's sides and is at least 280 wide.
constexpr int kWindowInset = 40;
constexpr int kMinimumWidth = 280;

// Plain text, so markup in a title or message is shown literally; the text wraps and is centred.
QLabel* centredLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}
} // namespace

AlertDialogWidget::AlertDialogWidget(std::function<void()> onConfirm, const QString& image,
                                     const QString& title, const QString& message, bool isDelete,
                                     bool closeOnly, QWidget* parent)
    : DialogCard(parent)
    , m_onConfirm(std::move(onConfirm)) {
    // The callback resizes the picture. showEvent calls follow() on the watch each time the dialog
    // appears.
    m_windowWatch = new WindowResizeWatch(this, [this] { updateImageHeight(); });
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);

    m_image = new AssetImageView(image, this);
    column->addWidget(m_image);
    column->addSpacing(20);

    m_title = centredLabel(title, this);
    column->addWidget(m_title);
    column->addSpacing(8);
    m_message = centredLabel(message, this);
    column->addWidget(m_message);
    column->addSpacing(20);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(0);
    if (!closeOnly) {
        m_cancel = new DialogActionButton(
            QStringLiteral("Tidak"), DialogActionButton::Role::Cancel, [this] { closeDialog(); },
            this);
        buttons->addWidget(m_cancel, 1);
        buttons->addSpacing(10);
    }
    // isDelete wins over closeOnly: with both set there is a single "Hapus" button with the delete
    // role.
    const QString confirmLabel = isDelete    ? QStringLiteral("Hapus")
                                 : closeOnly ? QStringLiteral("Tutup")
                                             : QStringLiteral("Ya");
    m_confirm = new DialogActionButton(
        confirmLabel,
        isDelete ? DialogActionButton::Role::DeleteConfirm : DialogActionButton::Role::Confirm,
        [this] {
            // The callback may close the dialog and so delete this widget: run a copy.
            const std::function<void()> action = m_onConfirm;
            if (action) {
                action();
            }
        },
        this);
    buttons->addWidget(m_confirm, 1);
    column->addLayout(buttons);
    // Enter confirms, except a deletion: that one only on purpose.
    DialogDefaultButton::mark(isDelete && m_cancel ? m_cancel : m_confirm);

    setTextLabels(m_title, m_message);
    updateImageHeight();
}

void AlertDialogWidget::closeDialog() {
    // The navigator nearest this widget is tried first, then the global key's navigator. If there
    // is neither, the call does nothing.
    Navigator* navigator = Navigator::of(this);
    if (navigator == nullptr) {
        navigator = navigatorKey().navigator();
    }
    if (navigator != nullptr) {
        navigator->pop();
    }
}

QSize AlertDialogWidget::sizeHint() const {
    // The width is 400 while the widget is its own window or the window has no width yet.
    // Otherwise it is the window width less 40 on each side, at least 280: a 1000-wide window
    // gives 920, a 300-wide one gives 280.
    int width = 400;
    if (const QWidget* top = window(); top != this && top->width() > 0) {
        width = qMax(kMinimumWidth, top->width() - 2 * kWindowInset);
    }
    // The height comes from the layout at that width, so the wrapped labels get all their lines.
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width)
                                                     : layout()->sizeHint().height();
    return {width, height};
}

int AlertDialogWidget::windowHeight() const {
    const QWidget* top = window();
    // A hidden or zero-high window falls back to the primary screen's height, and to 600 if there
    // is no screen.
    if (top != this && top->isVisible() && top->height() > 0) {
        return top->height();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 600;
}

void AlertDialogWidget::updateImageHeight() {
    // For example, a 768-high window gives qRound(153.6), which is 154 pixels.
    const int wanted = qRound(windowHeight() * kImageShareOfWindow);
    // If both the current and the minimum height already match, nothing changes, which saves a
    // relayout on every repeated trigger.
    if (m_image->height() == wanted && m_image->minimumHeight() == wanted) {
        return;
    }
    m_image->setImageHeight(wanted);
    // A dialog host that placed this body by its earlier height does not hear of the change:
    // keep the centre and take the new height.
    QWidget* host = parentWidget();
    // This applies only when the parent has no layout and so placed this widget by hand, and only
    // once this widget has a width.
    if (host != nullptr && host->layout() == nullptr && width() > 0) {
        layout()->activate();
        // The new height is heightForWidth at the current width, capped at the host's height. The
        // top is clamped at 0: a centre at 300 with a new height of 700 gives a top of 0.
        const int newHeight = qMin(heightForWidth(width()), host->height());
        if (newHeight > 0 && newHeight != height()) {
            const int centreY = geometry().center().y();
            setGeometry(x(), qMax(0, centreY - newHeight / 2), width(), newHeight);
        }
    }
}

bool AlertDialogWidget::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // The dialog host places the body right after adopting it: size the picture first.
        updateImageHeight();
    }
    return QWidget::event(event);
}

void AlertDialogWidget::showEvent(QShowEvent* event) {
    m_windowWatch->follow();
    updateImageHeight();
    QWidget::showEvent(event);
}

} // namespace velora
