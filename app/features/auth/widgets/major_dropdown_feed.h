#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace velora {

class AuthProvider;
class MajorDropdown;

// Keeps a major dropdown filled from the session's majors. Shown while the list is empty (its
// first load failed), it asks for the list again and fills when it arrives; while the list is
// empty, the reason (the failure, or that there is no major) stands under the box with "Coba
// Lagi" until the next showing or press tries again.
class MajorDropdownFeed : public QObject {
    Q_OBJECT
public:
    MajorDropdownFeed(AuthProvider& auth, MajorDropdown& dropdown);

    // A dropdown with the majors loaded so far, fed from `auth` when there is one.
    static MajorDropdown* makeDropdown(AuthProvider* auth, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QPointer<AuthProvider> m_auth;
    MajorDropdown& m_dropdown;
};

} // namespace velora
