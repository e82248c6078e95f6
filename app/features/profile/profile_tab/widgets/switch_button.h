#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace velora {

class ToggleSwitch;

// A profile list tile with a switch trailing; only the switch reacts, by calling `onChanged`
// with the new value.
class SwitchButton : public QWidget {
    Q_OBJECT
public:
    SwitchButton(const QString& iconAsset, const QString& title, bool value,
                 std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    void setIcon(const QString& iconAsset);
    void setValue(bool value);
    QString icon() const { return m_iconAsset; }
    QString title() const { return m_title; }
    bool value() const;
    ToggleSwitch* toggle() const { return m_switch; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_iconAsset;
    QString m_title;
    ToggleSwitch* m_switch = nullptr;
};

} // namespace velora
