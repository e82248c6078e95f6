/*
 * Hosts one of three sign-in views at a time and replaces it whenever its two flags call for a
 * different one. Each child view receives callbacks that call setFlags through a QPointer.
 * setFlags stores the flags and rebuilds through _buildCurrentView, which keeps the current scroll
 * column if subViewFor picks the same view again.
 */
#include "features/auth/sign_in/views/sign_in_view.h"

#include "features/auth/forget_password/views/forget_password_view.h"
#include "features/auth/sign_in/views/email_sign_in_view.h"
#include "features/auth/sign_in/views/whatsapp_sign_in_view.h"
#include "presentation/widgets/swipe_page_view.h"

#include "presentation/widgets/vertical_scroll_column.h"
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velora {

SignInView::SignInView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("signInTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _buildCurrentView();
}

// The table works out as follows: (false,false) gives Email, (false,true) gives ForgetPassword,
// (true,false) gives WhatsApp, and (true,true) also gives Email.
SignInView::SubView SignInView::subViewFor(bool showWhatsApp, bool showForgetPassword) {
    if (showForgetPassword && !showWhatsApp) {
        return SubView::ForgetPassword;
    }
    if (!showWhatsApp || showForgetPassword) {
        return SubView::Email;
    }
    return SubView::WhatsApp;
}

void SignInView::setFlags(bool showWhatsApp, bool showForgetPassword) {
    m_showWhatsApp = showWhatsApp;
    m_showForgetPassword = showForgetPassword;
    _buildCurrentView();
}

void SignInView::_buildCurrentView() {
    const SubView wanted = subViewFor(m_showWhatsApp, m_showForgetPassword);
    // When the flags change but the chosen view does not, the current view and whatever was typed
    // in it are kept.
    if (m_scroll && wanted == m_subView) {
        return;
    }
    m_subView = wanted;
    if (m_scroll) {
        // Replaced views go with their state; deleted later because the press that replaced
        // them may still be running inside them.
        m_scroll->hide();
        m_scroll->setParent(nullptr);
        m_scroll->deleteLater();
    }
    auto* scroll = new VerticalScrollColumn(-1, this);
    m_scroll = scroll;
    // The view is created inside the tree so that it can find the session at once.
    QWidget* content = scroll->content();
    QVBoxLayout* column = scroll->column();
    static_cast<QVBoxLayout*>(layout())->addWidget(m_scroll);

    // Child views may run their callbacks after the tab is gone, so they only act through this
    // guarded pointer.
    QPointer<SignInView> self(this);
    switch (m_subView) {
    case SubView::ForgetPassword:
        m_view = new ForgetPasswordView(
            [self]() {
                if (self) {
                    // Leaving the forgotten-password page clears its flag. For example,
                    // (false,true) becomes (false,false), which is Email.
                    self->setFlags(self->m_showWhatsApp, false);
                }
            },
            content);
        break;
    case SubView::Email:
        m_view = new EmailSignInView(
            [self]() {
                if (self) {
                    self->setFlags(true, self->m_showForgetPassword);
                }
            },
            [self]() {
                if (self) {
                    // From the e-mail form with (false,false), this gives (false,true), which is
                    // ForgetPassword.
                    self->setFlags(self->m_showWhatsApp, true);
                }
            },
            content);
        break;
    case SubView::WhatsApp:
        m_view = new WhatsAppSignInView(
            [self]() {
                if (self) {
                    // From (true,false) this gives (false,false), the e-mail form.
                    self->setFlags(false, self->m_showForgetPassword);
                }
            },
            content);
        break;
    }
    column->addWidget(m_view);
    column->addStretch(1);
    m_scroll->show();
    // The tab keeps itself alive in the tab view while the e-mail form is shown.
    setProperty(SwipePageView::kKeepAliveProperty, m_subView == SubView::Email);
}

} // namespace velora
