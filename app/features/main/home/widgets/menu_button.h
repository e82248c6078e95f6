#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>

namespace velora {

// One entry of the home menu: an icon on a raised tile with its label under it. An entry not yet
// available carries a "Segera Hadir" pill across the tile's top edge.
class MenuButton : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QString kComingSoonText = QStringLiteral("Segera Hadir");
    static constexpr int kTileSide = 56;
    static constexpr int kIconSize = 24;
    static constexpr int kLabelGap = 8;

    MenuButton(const QString& label, const QString& icon, bool comingSoon,
               std::function<void()> onTap, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString iconAsset() const { return m_icon; }
    bool comingSoon() const { return m_comingSoon; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int sidePadding() const { return m_comingSoon ? 20 : 10; }
    QRect tileRect() const;

    QString m_label;
    QString m_icon;
    bool m_comingSoon;
    std::function<void()> m_onTap;
};

} // namespace velora
