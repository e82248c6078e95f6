/*
 * Shows a dialog that lists the account's devices with a sign-out action on each card.
 * showDeviceListDialog copies the device list from the AuthProvider and builds the dialog. It also
 * builds close and signOut lambdas that share a pointer to the dialog, which is filled only after
 * the dialog is built. A sign-out runs signOutDevice, which holds every sign-out button and clears
 * the failure line. It then asks the provider to end the session and either shows the failure text
 * or closes the dialog. close pops the navigator only while this dialog is its top entry.
 */
#include "features/auth/sign_in/views/device_list_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "core/ui/dialog_default_button.h"
#include "data/repositories/reply_texts.h"
#include "features/auth/sign_in/widgets/device_card.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/buttons_on_hold.h"
#include "presentation/widgets/text_link_button.h"
#include "presentation/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace velora {

DeviceListDialog::DeviceListDialog(const QList<DeviceModel>& devices, bool flag,
                                   std::function<void(const QString&)> onSignOut,
                                   std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("deviceListDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 12);
    column->setSpacing(16);

    // The flag only picks the title; the body of the dialog is the same in both cases.
    m_title = new ThemedLabel(
        flag ? kSignOutOneTitle : kConnectedTitle,
        [](const AppTheme& theme) { return theme.bodyLarge.withSize(20).withWeight(QFont::Bold); },
        this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    // The accessible name is set once, from the title chosen here.
    setAccessibleName(m_title->text());
    column->addWidget(m_title);

    auto* list = new QVBoxLayout;
    list->setSpacing(8);
    for (const DeviceModel& device : devices) {
        // Each card gets the same sign-out callback and passes its own session id to it.
        auto* card = new DeviceCard(device, onSignOut, this);
        list->addWidget(card);
        m_cards << card;
    }
    column->addLayout(list);

    m_failure = new ThemedLabel(
        QString(),
        [](const AppTheme& theme) {
            return theme.bodyLarge.withSize(14).withColor(authErrorColor());
        },
        this);
    m_failure->setObjectName(QStringLiteral("signOutFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    // Stays hidden until showFailure receives a non-empty text.
    m_failure->hide();
    column->addWidget(m_failure);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_close = new TextLinkButton(kCloseLabel, this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    // The callback is moved into the lambda, so the dialog owns the only copy.
    connect(m_close, &QPushButton::clicked, this, [onClose = std::move(onClose)]() { onClose(); });
    actions->addWidget(m_close);
    DialogDefaultButton::mark(m_close);
    column->addLayout(actions);
}

QString DeviceListDialog::title() const {
    return m_title->text();
}

QList<QAbstractButton*> DeviceListDialog::signOutButtons() const {
    QList<QAbstractButton*> buttons;
    for (DeviceCard* card : m_cards) {
        // A card that has no sign-out button adds nothing, so this list can be shorter than the
        // list of cards.
        if (card->signOutButton()) {
            buttons << card->signOutButton();
        }
    }
    return buttons;
}

void DeviceListDialog::showFailure(const QString& text) {
    m_failure->setText(text);
    // An empty text hides the line. signOutDevice uses this to clear the previous failure before
    // retrying.
    m_failure->setVisible(!text.isEmpty());
    updateGeometry();
}

QString DeviceListDialog::failureText() const {
    return m_failure->text();
}

QSize DeviceListDialog::sizeHint() const {
    // The width is fixed at kMaxWidth, and the height is worked out for that width so that wrapped
    // labels get their full height.
    const int width = kMaxWidth;
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->sizeHint().height();
    return {width, height};
}

void DeviceListDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::current().cardColor);
    // No pen is set, so only the card colour fills the rounded shape with 12-pixel corners.
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

namespace {

// Ends one device's session with the dialog's sign-out buttons held; closes the dialog only once
// the service has ended it.
QCoro::Task<void> signOutDevice(QPointer<AuthProvider> auth, QString userSessionId,
                                std::shared_ptr<QPointer<QWidget>> shown,
                                std::function<void()> close) {
    // The shared pointer may be empty, or may hold a widget that is not this dialog type. In
    // either case nothing happens.
    auto* dialog = qobject_cast<DeviceListDialog*>(shown->data());
    if (!auth || !dialog) {
        co_return;
    }
    QPointer<DeviceListDialog> open(dialog);
    std::optional<QString> failure;
    {
        // The buttons are held only inside this block, so they are released when the request ends,
        // whether it succeeded or failed.
        ButtonsOnHold hold(dialog->signOutButtons());
        dialog->showFailure(QString());
        try {
            co_await auth->deleteToken(userSessionId);
        } catch (const std::exception& error) {
            failure = ReplyTexts::failureSentence(error);
        }
    }
    // The dialog may have been closed during the request. In that case the result is dropped.
    if (!open) {
        co_return;
    }
    if (failure) {
        open->showFailure(*failure);
        co_return;
    }
    // close is called only after a successful request, so a failed sign-out leaves the dialog open
    // with its message.
    close();
}

} // namespace

void showDeviceListDialog(QWidget* context, bool flag) {
    // A null context, or a context with no navigator or scope around it, opens nothing.
    Navigator* navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator || !AppScope::of(context)) {
        return;
    }
    AuthProvider* auth = &AppScope::read<AuthProvider>(context);
    // The devices are copied when the dialog opens; later changes in the provider do not update
    // the cards.
    const QList<DeviceModel> devices = auth->devices();

    QPointer<Navigator> guard(navigator);
    // Filled once the body exists; the actions below close only this dialog, and only while it
    // is the top entry.
    auto shown = std::make_shared<QPointer<QWidget>>();
    auto close = [guard, shown]() {
        // The check is made against the dialog's parent, not the dialog itself. If another entry
        // sits on top, close leaves it alone.
        if (guard && *shown && guard->topEntry() == (*shown)->parentWidget()) {
            guard->pop();
        }
    };
    auto signOut = [auth = QPointer<AuthProvider>(auth), close,
                    shown](const QString& userSessionId) {
        fireAndForget(signOutDevice(auth, userSessionId, shown, close));
    };
    auto* body = new DeviceListDialog(devices, flag, signOut, close);
    *shown = body;
    fireAndForget(navigator->showDialog(body, true));
}

} // namespace velora
