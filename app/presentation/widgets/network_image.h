#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

namespace velora {

class ShimmerBox;

// A picture loaded from an address through the shared image loader. While it loads a shimmer
// fills the area; when it cannot be loaded the fallback asset is shown, or a plain
// broken-picture mark when there is none.
class NetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class Fit {
        Cover,   // fills the area, cropping what sticks out
        Contain, // whole picture inside the area, aspect kept
    };
    enum class State { Empty, Loading, Loaded, Failed };

    explicit NetworkImage(QWidget* parent = nullptr);

    // Starts loading; none (or an empty address) shows the fallback at once.
    void setAddress(const std::optional<QString>& address);
    QUrl address() const { return m_address; }

    void setFit(Fit fit);
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setFallbackAsset(const QString& assetName);

    State state() const { return m_state; }
    QImage image() const { return m_image; }

Q_SIGNALS:
    void stateChanged(velora::NetworkImage::State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startLoading(QUrl address, quint64 generation);
    void setState(State state);

    QUrl m_address;
    QImage m_image;
    QString m_fallbackAsset;
    Fit m_fit = Fit::Cover;
    qreal m_cornerRadius = 0;
    State m_state = State::Empty;
    quint64 m_generation = 0; // a newer address makes older loads land nowhere
    ShimmerBox* m_shimmer = nullptr;
};

} // namespace velora
