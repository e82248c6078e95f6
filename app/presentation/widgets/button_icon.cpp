#include "presentation/widgets/button_icon.h"

#include "presentation/widgets/asset_image.h"

namespace velora {

QIcon ButtonIcon::icon() const {
    if (!m_assetName.isEmpty()) {
        const QPixmap picture = AssetImage::load(m_assetName);
        return picture.isNull() ? QIcon() : QIcon(picture);
    }
    return m_icon;
}

} // namespace velora
