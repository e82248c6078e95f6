#pragma once

#include <QIcon>
#include <QString>

namespace velora {

// The icon of a button, given either as an icon or as the name of a picture of the assets
// ("assets/icons/whatsapp.png"). Empty means no icon.
class ButtonIcon {
public:
    ButtonIcon() = default;
    ButtonIcon(const QIcon& icon)
        : m_icon(icon) {}
    ButtonIcon(const QString& assetName)
        : m_assetName(assetName) {}
    ButtonIcon(const char* assetName)
        : m_assetName(QString::fromUtf8(assetName)) {}

    // Loads the asset, if one was named.
    QIcon icon() const;

private:
    QIcon m_icon;
    QString m_assetName;
};

} // namespace velora
