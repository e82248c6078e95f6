#pragma once

#include <QPointer>
#include <QWidget>
#include <any>

namespace velora {

class AuthProvider;
class ProfileHeader;
class SettingButton;
class SwitchButton;
class ThemeNotifier;
class UserProvider;
class VerticalScrollColumn;

// The profile tab: the blue header with the signed-in user, the theme switch, the privacy,
// terms and bug-report entries, sign-out after a confirmation and closing the application.
// It keeps no data: it shows the session, the profile details and the theme choice, and
// rebuilds whenever one of them changes.
class ProfileView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScrolledPastHeaderOffset = 110;

    explicit ProfileView(QWidget* parent = nullptr);

    ProfileHeader* header() const { return m_header; }
    SwitchButton* themeSwitch() const { return m_themeSwitch; }
    SettingButton* entry(const QString& title) const;
    // Whether the real entries are shown (not their skeleton placeholders).
    bool showsContent() const;
    bool scrolledPastHeader() const { return m_scrolledPastHeader; }
    VerticalScrollColumn* scrollArea() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void attach();
    void rebuild();
    QWidget* buildContent();
    QWidget* buildSkeleton();
    void openSignOutDialog();
    void signOut();
    void pushNamed(const QString& route, std::any argument = {});
    // The signed-in student as a route argument; empty without one.
    std::any signedInUser() const;

    QPointer<AuthProvider> m_auth;
    QPointer<UserProvider> m_user;
    QPointer<ThemeNotifier> m_theme;
    VerticalScrollColumn* m_scroll = nullptr;
    ProfileHeader* m_header = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_skeleton = nullptr;
    SwitchButton* m_themeSwitch = nullptr;
    bool m_scrolledPastHeader = false;
};

} // namespace velora
