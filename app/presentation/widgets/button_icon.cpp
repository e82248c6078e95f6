/*
 * Turns either a stored icon or a named asset into a QIcon. A named asset wins, and a picture that
 * fails to load gives an empty icon.
 */
#include "presentation/widgets/button_icon.h"

#include "core/assets/asset_images.h"

namespace velora {

QIcon ButtonIcon::icon() const {
    if (!m_assetName.isEmpty()) {
        const QPixmap picture = AssetImages::pixmap(m_assetName);
        return picture.isNull() ? QIcon() : QIcon(picture);
    }
    return m_icon;
}

} // namespace velora
