#pragma once

#include <QImage>
#include <QWidget>

namespace velora {

class ZoomableImageView;

// The dialog body that shows a page's picture large, 10 from the window's edges, to zoom and
// pan. It closes as every dialog does (a tap outside, the back action).
class ZoomedImageDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 10;

    explicit ZoomedImageDialog(const QImage& image, QWidget* parent = nullptr);

    ZoomableImageView* viewer() const { return m_viewer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ZoomableImageView* m_viewer = nullptr;
};

} // namespace velora
