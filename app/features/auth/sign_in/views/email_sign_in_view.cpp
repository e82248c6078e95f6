/*
 * Shows the e-mail sign-in form and swaps it for a spinner while the session is loading. The
 * constructor takes the AuthProvider from the app scope when one exists, loads any remembered
 * address, then calls followSession, which builds the spinner or the form. Every rebuild starts
 * from the member copies of what was typed, so the spinner never loses the user's input.
 * Submitting first saves or clears the remembered address, then awaits the sign-in. On a refusal
 * it opens the device list or shows a snack bar, but only if the view still exists and is still in
 * the navigator.
 */
#include "features/auth/sign_in/views/email_sign_in_view.h"

#include "core/async/fire_and_forget.h"
#include "core/storage/preferences.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "features/auth/sign_in/views/device_list_view.h"
#include "features/auth/sign_in/widgets/or_separator.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/enter_submits.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/refusal_focus.h"
#include "presentation/widgets/secondary_button.h"
#include "presentation/widgets/text_link_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace velora {

namespace {

constexpr qreal kFillWidth = std::numeric_limits<qreal>::infinity();
const QString kWhatsAppIcon = QStringLiteral("assets/icons/whatsapp.png");

// The WhatsApp picture tinted green, as the button shows it.
QIcon greenWhatsAppIcon() {
    // A null icon, for example when the file cannot be loaded, gives an empty icon rather than a
    // tinted blank pixmap.
    QIcon source = ButtonIcon(kWhatsAppIcon).icon();
    if (source.isNull()) {
        return {};
    }
    // SourceIn fills only where the picture has alpha, so the shape and its transparency stay and
    // every visible pixel turns the same green. The tint is drawn at a fixed 48x48.
    QPixmap pixmap = source.pixmap(QSize(48, 48));
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), QColor(0xFF4CAF50));
    // The painter must end before the pixmap is wrapped in a QIcon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

EmailSignInView::EmailSignInView(std::function<void()> onSwitchToWhatsApp,
                                 std::function<void()> onForgotPassword, QWidget* parent)
    : QWidget(parent)
    , m_onSwitchToWhatsApp(std::move(onSwitchToWhatsApp))
    , m_onForgotPassword(std::move(onForgotPassword)) {
    setObjectName(QStringLiteral("emailSignIn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Without a scope there is no provider, so followSession does nothing and the view never
    // switches to the spinner.
    if (AppScope::of(this)) {
        m_auth = &AppScope::read<AuthProvider>(this);
        connect(m_auth, &AuthProvider::changed, this, &EmailSignInView::followSession);
    }
    // The address is loaded before any form is built so the email field starts with it.
    _loadRememberedEmail();
    followSession();
    // If followSession has built neither view, which only happens when there is no provider, the
    // form is built here.
    if (!m_content) {
        showForm();
    }
}

void EmailSignInView::_loadRememberedEmail() {
    Preferences& preferences = Preferences::instance();
    if (preferences.getBool(kRememberMeKey).value_or(false)) {
        m_email = preferences.getString(kSavedEmailKey).value_or(QString());
        m_rememberMe = true;
    }
}

// Coroutines check this after resuming. It is true only when a navigator is found and still holds
// this view.
bool EmailSignInView::isMounted() const {
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

void EmailSignInView::followSession() {
    if (!m_auth) {
        return;
    }
    // A spinner is built only on the change into loading, and the form only when leaving the
    // spinner or when nothing is shown yet. Further change signals therefore leave the current
    // form, its text and its focus alone.
    if (m_auth->isLoading() && !m_spinner) {
        showSpinner();
    } else if (!m_auth->isLoading() && (m_spinner || !m_content)) {
        showForm();
    }
}

// The old content is hidden and taken out of the layout at once but deleted later, because a press
// inside it may still be running. Every control pointer is cleared, since the controls are
// children of the content.
void EmailSignInView::clearContent() {
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = nullptr;
    m_emailField = nullptr;
    m_passwordField = nullptr;
    m_rememberBox = nullptr;
    m_signIn = nullptr;
    m_whatsApp = nullptr;
    m_forgotPassword = nullptr;
    m_spinner = nullptr;
}

void EmailSignInView::showSpinner() {
    // Keyboard users get their place back when the form returns.
    m_restoreFocus = m_content && m_content->isAncestorOf(QApplication::focusWidget());
    clearContent();
    m_content = new QWidget(this);
    m_content->setFixedHeight(kSpinnerBoxHeight);
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* box = new QVBoxLayout(m_content);
    m_spinner = new ProgressSpinner(m_content);
    box->addWidget(m_spinner, 0, Qt::AlignCenter);
    layout()->addWidget(m_content);
    m_content->show();
}

void EmailSignInView::showForm() {
    clearContent();
    m_content = new QWidget(this);
    auto* form = new QVBoxLayout(m_content);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    m_emailField =
        new CustomInputField(QStringLiteral("Email"), kEmailHint, false, {},
                             CustomInputField::KeyboardType::Email, false, {}, m_content);
    // Refills the text from the member, so what was typed before the spinner comes back.
    m_emailField->setText(m_email);
    connect(m_emailField, &CustomInputField::textChanged, this,
            [this](const QString& text) { m_email = text; });
    form->addWidget(m_emailField);
    form->addSpacing(16);

    m_passwordField =
        new CustomInputField(QStringLiteral("Password"), QStringLiteral("Password"), true, {},
                             CustomInputField::KeyboardType::Text, false, {}, m_content);
    m_passwordField->setText(m_password);
    connect(m_passwordField, &CustomInputField::textChanged, this,
            [this](const QString& text) { m_password = text; });
    form->addWidget(m_passwordField);
    form->addSpacing(8);

    auto* options = new QHBoxLayout;
    options->setContentsMargins(0, 0, 0, 0);
    m_rememberBox = new QCheckBox(QStringLiteral("Ingat saya"), m_content);
    m_rememberBox->setChecked(m_rememberMe);
    m_rememberBox->setCursor(Qt::PointingHandCursor);
    m_rememberBox->setFont(AppTheme::current().font(AppTheme::current().bodyLarge));
    connect(m_rememberBox, &QCheckBox::toggled, this,
            [this](bool checked) { m_rememberMe = checked; });
    options->addWidget(m_rememberBox);
    options->addStretch(1);
    m_forgotPassword = new TextLinkButton(kForgotPasswordLabel, m_content);
    connect(m_forgotPassword, &QPushButton::clicked, this, [this]() {
        if (m_onForgotPassword) {
            // The callback can lead to this view being replaced, so a local copy keeps the
            // callable alive for the whole call.
            const std::function<void()> action = m_onForgotPassword;
            action();
        }
    });
    options->addWidget(m_forgotPassword);
    form->addLayout(options);
    form->addSpacing(16);

    m_signIn = new PrimaryButton(
        QStringLiteral("Sign In"), [this]() { fireAndForget(_submitSignIn()); }, kFillWidth, 8,
        m_content);
    form->addWidget(m_signIn);
    form->addSpacing(16);
    form->addWidget(new OrSeparator(m_content));
    form->addSpacing(16);

    m_whatsApp = new SecondaryButton(
        QStringLiteral("Login Menggunakan WhatsApp"),
        [this]() {
            if (m_onSwitchToWhatsApp) {
                const std::function<void()> action = m_onSwitchToWhatsApp;
                action();
            }
        },
        kFillWidth, ButtonIcon(greenWhatsAppIcon()), 8, m_content);
    form->addWidget(m_whatsApp);
    // Enter inside the form is tied to the Sign In button.
    submitOnEnter(m_content, m_signIn);
    layout()->addWidget(m_content);
    m_content->show();
    // Focus returns to Sign In only if it was inside the form when the spinner replaced it, and
    // only once.
    if (m_restoreFocus) {
        m_restoreFocus = false;
        m_signIn->setFocus(Qt::OtherFocusReason);
    }
}

// This runs before the sign-in is attempted, so the choice is saved even when the sign-in is
// refused. Unchecking also removes the saved address.
void EmailSignInView::_handleRememberMe() {
    Preferences& preferences = Preferences::instance();
    if (m_rememberMe) {
        preferences.setBool(kRememberMeKey, true);
        preferences.setString(kSavedEmailKey, m_email);
    } else {
        preferences.setBool(kRememberMeKey, false);
        preferences.remove(kSavedEmailKey);
    }
}

QCoro::Task<void> EmailSignInView::_submitSignIn() {
    // The view and the provider may be destroyed while the coroutine is suspended, so both are
    // watched through QPointers.
    QPointer<EmailSignInView> self(this);
    QPointer<AuthProvider> auth = m_auth;
    if (!auth) {
        co_return;
    }
    // The fields carry no checks: whatever was typed is sent, empty texts too.
    _handleRememberMe();
    const bool signedIn = co_await auth->signInWithEmail(m_email, m_password);
    // On success nothing is shown here. A vanished or unmounted view also ends the task.
    if (signedIn || !self || !auth || !self->isMounted()) {
        co_return;
    }
    const QString error = auth->errorMessage().value_or(QString());
    // The device-limit refusal is found by exact equality with the provider's text and opens the
    // list in its connected-devices form.
    if (error == AuthProvider::kDeviceLimitEmailText) {
        showDeviceListDialog(self, false);
        co_return;
    }
    // An empty error message falls back to the generic failure text.
    showSnackBar(self, error.isEmpty() ? kFallbackError : error, errorColor());
    // The form is back from its spinner; a wrong password is the usual refusal.
    returnFocusAfterRefusal(self->m_passwordField);
}

} // namespace velora
