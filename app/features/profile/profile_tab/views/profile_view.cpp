/*
 * Builds the profile tab as one scroll column: a header, then either the real settings entries or
 * a grey skeleton of the same shape. The session, profile-detail and theme providers are read from
 * the app scope on the first show that finds one. After that, a change signal from any of them
 * calls rebuild, which refreshes the header, syncs the theme switch, and swaps content and
 * skeleton by the session's loading flag. Entries navigate through the nearest navigator, some
 * passing the signed-in user; sign-out goes through a confirmation dialog.
 */
#include "features/profile/profile_tab/views/profile_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "features/profile/profile_tab/widgets/profile_header.h"
#include "features/profile/profile_tab/widgets/setting_button.h"
#include "features/profile/profile_tab/widgets/sign_out_dialog.h"
#include "features/profile/profile_tab/widgets/switch_button.h"
#include "platform/window_manager.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/user_provider.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/shimmer_box.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kSideInset = 20;
constexpr int kSectionGap = 20;
constexpr int kEntryGap = 8;
const QString kDarkModeIcon = QStringLiteral("assets/icons/profile/dark_mode.png");
const QString kLightModeIcon = QStringLiteral("assets/icons/profile/light_mode.png");

QWidget* sectionTitle(const QString& text, QWidget* parent) {
    return new ThemedLabel(
        text,
        [](const AppTheme& theme) { return theme.bodyLarge.withSize(16).withWeight(QFont::Bold); },
        parent);
}

// A width of zero or less stretches the box across the column at a fixed height; a positive width
// is exact.
ShimmerBox* placeholder(int width, int height, QWidget* parent) {
    auto* box = new ShimmerBox(parent);
    box->setFixedHeight(height);
    if (width > 0) {
        box->setFixedWidth(width);
    } else {
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    return box;
}
} // namespace

ProfileView::ProfileView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("profile"));
    setAccessibleName(QStringLiteral("Profile"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new VerticalScrollColumn(0, this);
    layout->addWidget(m_scroll);

    m_header = new ProfileHeader(m_scroll->content());
    m_scroll->column()->addWidget(m_header);
    m_content = buildContent();
    m_skeleton = buildSkeleton();
    m_scroll->column()->addWidget(m_content);
    m_scroll->column()->addWidget(m_skeleton);
    m_scroll->column()->addStretch(1);
    m_skeleton->hide();

    // The flag changes only when the offset crosses kScrolledPastHeaderOffset: an offset of 111
    // sets it and 110 clears it.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int offset) {
        const bool past = offset > kScrolledPastHeaderOffset;
        if (past != m_scrolledPastHeader) {
            // The desktop window has no system status bar to restyle; the flag is all there is.
            m_scrolledPastHeader = past;
        }
    });
}

// std::any holds its own copy of the UserModel, so receiving pages must any_cast to that type. The
// any is empty when there is no provider or no session.
std::any ProfileView::signedInUser() const {
    if (m_auth && m_auth->user()) {
        return *m_auth->user();
    }
    return {};
}

QWidget* ProfileView::buildContent() {
    auto* content = new QWidget(m_scroll->content());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kSideInset, 0, kSideInset, 0);
    column->setSpacing(0);

    column->addSpacing(kSectionGap);
    column->addWidget(sectionTitle(QStringLiteral("Pengaturan Akun"), content));
    column->addSpacing(kSectionGap);
    // The switch starts unchecked with the light icon; rebuild sets the real value and icon once
    // the providers are attached. The callback ignores the new value and toggles the theme, so the
    // theme notifier stays the source of the shown state.
    m_themeSwitch = new SwitchButton(
        kLightModeIcon, QStringLiteral("Mode Layar"), false,
        [this](bool) {
            if (m_theme) {
                fireAndForget(m_theme->toggleTheme());
            }
        },
        content);
    column->addWidget(m_themeSwitch);
    // The account pages, each opened with the signed-in student.
    const struct {
        const char* icon;
        const char* title;
        const QString& route;
    } accountEntries[] = {
        {"password", "Ubah Password", AppRoutes::profileChangePass},
        {"whatsapp_number", "Ubah Nomor WhatsApp", AppRoutes::profileChangeNoWA},
        {"edit_profile", "Edit Profil", AppRoutes::profileEdit},
    };
    for (const auto& entry : accountEntries) {
        column->addSpacing(kEntryGap);
        // The lambda captures this QString by value, so it does not depend on the local array
        // after the loop.
        const QString route = entry.route;
        column->addWidget(new SettingButton(
            QLatin1String(entry.icon), QString::fromUtf8(entry.title),
            [this, route]() { pushNamed(route, signedInUser()); }, &TileLook::standard, content));
    }

    column->addSpacing(kSectionGap);
    column->addWidget(sectionTitle(QStringLiteral("Informasi"), content));
    column->addSpacing(kSectionGap);
    column->addWidget(new SettingButton(
        QStringLiteral("privacy"), QStringLiteral("Kebijakan Privasi"),
        [this]() { pushNamed(AppRoutes::profilePrivacy); }, &TileLook::standard, content));
    column->addSpacing(kEntryGap);
    column->addWidget(new SettingButton(
        QStringLiteral("term"), QStringLiteral("Syarat & Ketentuan"),
        [this]() { pushNamed(AppRoutes::profileTerm); }, &TileLook::standard, content));
    column->addSpacing(kEntryGap);
    column->addWidget(new SettingButton(
        QStringLiteral("report"), QStringLiteral("Laporkan Masalah"),
        [this]() { pushNamed(AppRoutes::profileBugReport, signedInUser()); }, &TileLook::standard,
        content));
    // A double gap separates the two exit tiles from the information entries.
    column->addSpacing(2 * kEntryGap);
    column->addWidget(new SettingButton(
        QStringLiteral("exit"), QStringLiteral("Keluar Akun"), [this]() { openSignOutDialog(); },
        &TileLook::signOut, content));
    column->addSpacing(kEntryGap);
    column->addWidget(new SettingButton(
        QStringLiteral("exit"), QStringLiteral("Keluar Aplikasi"),
        []() { WindowManager::instance().close(); }, &TileLook::closeApplication, content));
    column->addSpacing(kSectionGap);
    return content;
}

// Mirrors buildContent with the same gaps: a 140-wide title bar, four tiles (the switch and three
// account entries), a 100-wide title bar, three tiles, then two exit tiles after a double gap.
QWidget* ProfileView::buildSkeleton() {
    // Grey shapes where the titles and tiles of the content stand.
    auto* skeleton = new QWidget(m_scroll->content());
    auto* column = new QVBoxLayout(skeleton);
    column->setContentsMargins(kSideInset, 0, kSideInset, 0);
    column->setSpacing(0);
    const int tile = TileLook::kMinimumHeight;
    column->addSpacing(kSectionGap);
    column->addWidget(placeholder(140, 20, skeleton));
    column->addSpacing(kSectionGap);
    column->addWidget(placeholder(0, tile, skeleton));
    for (int i = 0; i < 3; ++i) {
        column->addSpacing(kEntryGap);
        column->addWidget(placeholder(0, tile, skeleton));
    }
    column->addSpacing(kSectionGap);
    column->addWidget(placeholder(100, 20, skeleton));
    column->addSpacing(kSectionGap);
    for (int i = 0; i < 3; ++i) {
        column->addWidget(placeholder(0, tile, skeleton));
        column->addSpacing(kEntryGap);
    }
    column->addSpacing(kEntryGap);
    column->addWidget(placeholder(0, tile, skeleton));
    column->addSpacing(kEntryGap);
    column->addWidget(placeholder(0, tile, skeleton));
    column->addSpacing(kSectionGap);
    return skeleton;
}

// Attaching on show rather than in the constructor lets the view be created before it is placed
// under an app scope.
void ProfileView::showEvent(QShowEvent* event) {
    attach();
    QWidget::showEvent(event);
}

void ProfileView::attach() {
    // A non-null m_auth means the view is already attached, so later shows do not connect the
    // signals again. Without a scope the view stays unattached and tries again on the next show.
    if (m_auth || !AppScope::of(this)) {
        return;
    }
    m_auth = &AppScope::read<AuthProvider>(this);
    m_user = &AppScope::read<UserProvider>(this);
    m_theme = &AppScope::read<ThemeNotifier>(this);
    connect(m_auth, &AuthProvider::changed, this, &ProfileView::rebuild);
    connect(m_user, &UserProvider::changed, this, &ProfileView::rebuild);
    connect(m_theme, &ThemeNotifier::changed, this, &ProfileView::rebuild);
    rebuild();
}

void ProfileView::rebuild() {
    // Also returns early when any provider object has been destroyed, since its QPointer then
    // reads null.
    if (!m_auth || !m_user || !m_theme) {
        return;
    }
    const std::optional<UserModel>& user = m_auth->user();
    const std::optional<UserDetailModel>& detail = m_user->userDetail();
    // The header gets pointers into the providers' optionals, or null when an optional is empty.
    m_header->showUser(user ? &*user : nullptr, detail ? &*detail : nullptr);

    const bool dark = m_theme->isDarkMode();
    m_themeSwitch->setValue(dark);
    m_themeSwitch->setIcon(dark ? kDarkModeIcon : kLightModeIcon);

    // Only the session's loading flag chooses between skeleton and content; loading of the profile
    // details does not.
    const bool loading = m_auth->isLoading();
    m_content->setVisible(!loading);
    m_skeleton->setVisible(loading);
}

// Returns the first SettingButton under the content whose title matches, or nullptr. The theme
// switch is a SwitchButton, so it is never found here.
SettingButton* ProfileView::entry(const QString& title) const {
    for (SettingButton* button : m_content->findChildren<SettingButton*>()) {
        if (button->title() == title) {
            return button;
        }
    }
    return nullptr;
}

bool ProfileView::showsContent() const {
    // isHidden is used rather than isVisible, so the answer does not depend on whether the tab
    // itself is on screen.
    return !m_content->isHidden();
}

void ProfileView::pushNamed(const QString& route, std::any argument) {
    // Without a navigator above the view, the tap does nothing.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pushNamed(route, std::move(argument));
    }
}

void ProfileView::openSignOutDialog() {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        return;
    }
    // If the view is destroyed while the dialog is open, confirming does nothing.
    auto* dialog = new SignOutDialog([self = QPointer<ProfileView>(this)]() {
        if (self) {
            self->signOut();
        }
    });
    fireAndForget(navigator->showDialog(dialog, true));
}

void ProfileView::signOut() {
    // The navigator is held through a QPointer and checked again after the logout call starts, so
    // a navigator destroyed in the meantime is not used.
    QPointer<Navigator> navigator = Navigator::of(this);
    if (!navigator || !m_auth) {
        return;
    }
    // The dialog is popped before the replacement so it is not left on the navigator's stack.
    navigator->pop(); // the dialog
    // The sign-out opens the sign-in page itself; replacing the page on top as well leaves that
    // page alone on the stack whichever comes first.
    fireAndForget(m_auth->logoutGoogle(this));
    if (navigator) {
        navigator->pushReplacementNamed(AppRoutes::auth);
    }
}

} // namespace velora
