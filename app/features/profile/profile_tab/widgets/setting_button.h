#pragma once

#include "features/profile/profile_tab/widgets/tile_look.h"

#include "presentation/widgets/keyboard_focus_button.h"
#include <QString>
#include <functional>

namespace velora {

// A profile list tile: icon "assets/icons/profile/<icon>.png", title, trailing chevron; a tap
// anywhere on it runs `onTap`.
class SettingButton : public KeyboardFocusButton {
    Q_OBJECT
public:
    using LookOf = std::function<TileLook(const AppTheme&)>;

    SettingButton(const QString& icon, const QString& title, std::function<void()> onTap,
                  LookOf look = &TileLook::standard, QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    QString title() const { return text(); }
    static QString iconAsset(const QString& icon);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    std::function<void()> m_onTap;
    LookOf m_look;
};

} // namespace velora
