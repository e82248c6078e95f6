#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace velora {

class NetworkImage;

// One page of the home carousel: the banner's picture, scaled down to fit and never enlarged,
// with rounded corners; a light grey box with a missing-picture sign while it cannot be shown.
class BannerPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlaceholderIconSize = 50;

    explicit BannerPage(const std::optional<QString>& address, QWidget* parent = nullptr);

    NetworkImage* image() const { return m_image; }
    bool showsPlaceholder() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeImage();

    NetworkImage* m_image = nullptr;
};

} // namespace velora
