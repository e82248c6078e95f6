#pragma once

#include "features/profile/account_pages/account_page.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <utility>

namespace velora {

class ListLoadView;
class LoadingSwitch;
class UserProvider;

// "Syarat & Ketentuan": the term and condition texts of the first active entry, as plain text.
class TermAndConditionView : public AccountPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Syarat & Ketentuan");
    static inline const QString kTermHeading = QStringLiteral("1. Syarat");
    static inline const QString kConditionHeading = QStringLiteral("2. Ketentuan");
    static inline const QString kMissingText =
        QStringLiteral("Konten syarat dan ketentuan tidak tersedia.");

    // The term and the condition text on screen.
    using Texts = std::pair<QString, QString>;

    explicit TermAndConditionView(QWidget* parent = nullptr);

    LoadingSwitch* loadingSwitch() const { return m_switch; }
    // The text, the not-available text, or the failure with "Coba Lagi".
    ListLoadView* listView() const { return m_list; }
    // Nothing while the not-available text is shown.
    std::optional<Texts> shownTexts() const { return m_shownTexts; }

protected:
    void pageOpened() override;

private:
    void rebuild();
    void load();
    QWidget* buildContent(const std::optional<Texts>& texts);

    QPointer<UserProvider> m_user;
    LoadingSwitch* m_switch = nullptr;
    ListLoadView* m_list = nullptr;
    std::optional<Texts> m_shownTexts;
    bool m_built = false;
};

} // namespace velora
