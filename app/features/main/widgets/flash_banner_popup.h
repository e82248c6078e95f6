#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QToolButton;

namespace velora {

class NetworkImage;
class WindowResizeWatch;

// The body of the flash-banner dialog: the banner's picture centred in a box 80 % of the
// window wide and 70 % high, and a close button 10 from the box's top right corner. Tapping the
// picture runs `onImageTapped`; the dialog stays open.
class FlashBannerPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kWidthShare = 0.8;
    static constexpr qreal kHeightShare = 0.7;
    static constexpr int kCloseInset = 10;

    FlashBannerPopup(const std::optional<QString>& imageAddress,
                     std::function<void()> onImageTapped, QWidget* parent = nullptr);

    NetworkImage* image() const { return m_image; }
    QToolButton* closeButton() const { return m_close; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followWindowSize();

    NetworkImage* m_image = nullptr;
    QToolButton* m_close = nullptr;
    std::function<void()> m_onImageTapped;
    WindowResizeWatch* m_windowWatch = nullptr;
};

} // namespace velora
