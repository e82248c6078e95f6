/*
 * Fills the header from a session user and a profile detail, either of which may be null. The
 * avatar is built from both; the name and e-mail lines come from the user; the date line comes
 * from the detail. The constructor calls showUser with two nulls, so the header starts with empty
 * lines and "-" before any data arrives.
 */
#include "features/profile/profile_tab/widgets/profile_header.h"

#include "presentation/widgets/avatar_circle.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/letter_avatar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kSideInset = 20;
constexpr int kTopInset = 70;
constexpr int kAvatarGap = 12;
const QColor kDateGrey(0xFFE0E0E0);

TextStyle whiteText(int size, QFont::Weight weight = QFont::Normal) {
    return TextStyle{Qt::white, size, weight};
}
} // namespace

ProfileHeader::ProfileHeader(QWidget* parent)
    : ClippedHeader(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kSideInset, kTopInset, kSideInset, 0);
    auto* row = new QHBoxLayout();
    row->setSpacing(kAvatarGap);
    m_avatar = new AvatarCircle(this);
    row->addWidget(m_avatar, 0, Qt::AlignTop);

    auto* lines = new QVBoxLayout();
    lines->setSpacing(0);
    m_name = new ElidedLabel(
        {}, 2, [](const AppTheme&) { return whiteText(16, QFont::Bold); }, this);
    m_email = new ElidedLabel(
        {}, 2, [](const AppTheme&) { return whiteText(12); }, this);
    m_dateOfBirth = new ElidedLabel(
        {}, 1,
        [](const AppTheme&) {
            return TextStyle{kDateGrey, 10, QFont::Normal};
        },
        this);
    lines->addWidget(m_name);
    lines->addWidget(m_email);
    lines->addWidget(m_dateOfBirth);
    row->addLayout(lines, 1);
    outer->addLayout(row);
    outer->addStretch(1);
    showUser(nullptr, nullptr);
}

QString ProfileHeader::displayName(const User* user) {
    if (!user) {
        return {};
    }
    // The Google name is preferred. Without it, the e-mail stands in as the name and emailLine
    // returns empty, so the address is not shown twice. For example, no Google name and e-mail
    // "a@b" gives the name "a@b" and an empty e-mail line.
    return user->googleName ? *user->googleName : user->email;
}

QString ProfileHeader::emailLine(const User* user) {
    return user && user->googleName ? user->email : QString();
}

QString ProfileHeader::dateOfBirth(const UserDetail* detail) {
    // A null detail, a missing date or an invalid date all show "-".
    if (!detail || !detail->dateOfBirth || !detail->dateOfBirth->isValid()) {
        return QStringLiteral("-");
    }
    // Year, month and day are zero-padded, so every valid date has the same ten-character width.
    return detail->dateOfBirth->toString(QStringLiteral("yyyy-MM-dd"));
}

void ProfileHeader::showUser(const User* user, const UserDetail* detail) {
    m_avatar->setAvatar(LetterAvatar::of(user, detail));
    m_name->setText(displayName(user));
    m_email->setText(emailLine(user));
    m_dateOfBirth->setText(dateOfBirth(detail));
}

QString ProfileHeader::nameText() const {
    return m_name->text();
}

QString ProfileHeader::emailText() const {
    return m_email->text();
}

QString ProfileHeader::dateOfBirthText() const {
    return m_dateOfBirth->text();
}

} // namespace velora
