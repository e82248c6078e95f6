#pragma once

#include "domain/entities/user.h"
#include "domain/entities/user_detail.h"
#include "presentation/widgets/clipped_header.h"

namespace velora {

class AvatarCircle;
class ElidedLabel;

// The blue header of the profile tab: the avatar, the display name, the e-mail (only when the
// name is the Google name) and the date of birth.
class ProfileHeader : public ClippedHeader {
    Q_OBJECT
public:
    static constexpr int kHeight = 180;

    explicit ProfileHeader(QWidget* parent = nullptr);

    // `user` null: nobody signed in; `detail` null: no profile details.
    void showUser(const User* user, const UserDetail* detail);

    AvatarCircle* avatar() const { return m_avatar; }
    QString nameText() const;
    QString emailText() const;
    QString dateOfBirthText() const;

    static QString displayName(const User* user);
    static QString emailLine(const User* user);
    static QString dateOfBirth(const UserDetail* detail);

private:
    AvatarCircle* m_avatar = nullptr;
    ElidedLabel* m_name = nullptr;
    ElidedLabel* m_email = nullptr;
    ElidedLabel* m_dateOfBirth = nullptr;
};

} // namespace velora
