#pragma once

#include "domain/entities/user.h"
#include "domain/entities/user_detail.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace velora {

class AvatarCircle;
class ElidedLabel;
class TappableCard;

// The top of the home page: a blue patterned panel with the logo, the notification bell with
// its unread count, the student's avatar and greeting, and a search box laid over its lower edge.
class HomeHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 250;
    static constexpr int kSearchHeight = 50;
    static inline const QString kGreeting = QStringLiteral("Mau belajar apa untuk hari ini?");
    static inline const QString kSearchText = QStringLiteral("Cari Kebutuhan Belajarmu");

    explicit HomeHeader(QWidget* parent = nullptr);

    // `user` null: nobody signed in; `detail` null: profile details not loaded.
    void showUser(const User* user, const UserDetail* detail);
    // No badge at 0.
    void setUnreadCount(qsizetype count);

    QToolButton* bellButton() const { return m_bell; }
    QLabel* badge() const { return m_badge; }
    AvatarCircle* avatar() const { return m_avatar; }
    QString nameText() const;
    TappableCard* searchBox() const { return m_search; }

Q_SIGNALS:
    void notificationsRequested();
    void searchRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_bell = nullptr;
    QLabel* m_badge = nullptr;
    AvatarCircle* m_avatar = nullptr;
    ElidedLabel* m_name = nullptr;
    TappableCard* m_search = nullptr;
};

} // namespace velora
