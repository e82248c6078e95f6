#pragma once

#include "presentation/widgets/keyboard_focus_button.h"
#include <QString>

namespace velora {

// One item of the bottom navigation bar: its icon at 24 over its label, in the theme's
// selected or unselected colour.
class BottomNavigationItem : public KeyboardFocusButton {
    Q_OBJECT
public:
    static constexpr int kIconSize = 24;

    BottomNavigationItem(const QString& label, const QString& iconAsset, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString iconAsset() const { return m_iconAsset; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconAsset;
    bool m_selected = false;
};

} // namespace velora
