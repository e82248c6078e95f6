#pragma once

#include "features/profile/account_pages/account_page.h"

#include <QPointer>
#include <QString>
#include <optional>

namespace velora {

class ListLoadView;
class LoadingSwitch;
class UserProvider;

// "Kebijakan Privasi": the text of the first active privacy notice, as plain text.
class PrivacyPolicyView : public AccountPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Kebijakan Privasi");
    static inline const QString kHeading = QStringLiteral("1. Pemberitahuan Privasi");
    static inline const QString kMissingText =
        QStringLiteral("Konten kebijakan privasi tidak tersedia.");

    explicit PrivacyPolicyView(QWidget* parent = nullptr);

    LoadingSwitch* loadingSwitch() const { return m_switch; }
    // The text, the not-available text, or the failure with "Coba Lagi".
    ListLoadView* listView() const { return m_list; }
    // The text on screen; nothing while loading or when the not-available text is shown.
    std::optional<QString> shownText() const { return m_shownText; }

protected:
    void pageOpened() override;

private:
    void rebuild();
    void load();
    QWidget* buildContent(const std::optional<QString>& text);

    QPointer<UserProvider> m_user;
    LoadingSwitch* m_switch = nullptr;
    ListLoadView* m_list = nullptr;
    std::optional<QString> m_shownText;
    bool m_built = false;
};

} // namespace velora
