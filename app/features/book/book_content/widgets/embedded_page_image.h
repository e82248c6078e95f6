#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

namespace velora {

class ProgressSpinner;

// A picture embedded in a book page: 300 high with rounded corners, centred, 8 of space above
// and below. A grey box with a busy indicator stands in while it loads; a tap on the loaded
// picture opens it large to zoom and pan.
class EmbeddedPageImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kImageHeight = 300;
    static constexpr int kSpacing = 8;
    static constexpr qreal kRadius = 8;
    enum class State { Loading, Loaded, Failed };

    explicit EmbeddedPageImage(const QString& address, QWidget* parent = nullptr);

    State state() const { return m_state; }
    QImage image() const { return m_image; }
    QUrl address() const { return m_address; }
    // Where the picture (or its stand-in) is drawn.
    QRectF pictureRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void stateChanged(velora::EmbeddedPageImage::State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setState(State state);
    void openZoomedView();

    QUrl m_address;
    QImage m_image;
    State m_state = State::Loading;
    ProgressSpinner* m_spinner = nullptr;
};

} // namespace velora
