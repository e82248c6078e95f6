#pragma once

#include "presentation/widgets/network_image.h"

namespace velora {

// A network picture that, wherever it cannot be loaded (or has no address), shows a grey box of
// its own size with the missing-picture mark. Cropped to fill by default.
class NetworkPicture : public NetworkImage {
    Q_OBJECT
public:
    explicit NetworkPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velora
