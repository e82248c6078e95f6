#pragma once

#include "presentation/widgets/network_image.h"

namespace velora {

// A cover or category picture of the book pages: the stored picture named by `imageName`,
// drawn to cover its box. Without a name, or when the picture cannot be loaded, a light grey
// box with a grey missing-picture icon takes its place.
class BookCoverImage : public NetworkImage {
    Q_OBJECT
public:
    static constexpr int kMissingIconSize = 50;

    explicit BookCoverImage(const QString& imageName, QWidget* parent = nullptr);

    // Rounds the corners of the picture and of its placeholder alike.
    void setRoundedCorners(qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius = 0;
};

} // namespace velora
