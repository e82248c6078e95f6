#pragma once

#include "data/models/media_model.h"

#include <QList>
#include <QPointF>
#include <QWidget>

class QTimer;

namespace velora {

class ShimmerBox;
class SwipePageView;

// The home page's banners: one active banner per page of a sideways swiping view that turns on
// by itself every five seconds, wrapping to the first. Tapping a page opens its link outside.
class Carousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 240;
    static constexpr int kAutoPlayMs = 5000;
    static constexpr int kTurnMs = 1000;

    // `media` is the whole list, active or not; the active banners of it are kept for the
    // automatic advance for as long as the carousel lives.
    explicit Carousel(const QList<MediaModel>& media, QWidget* parent = nullptr);

    // The list of a later build: the pages follow its active banners.
    void setMedia(const QList<MediaModel>& media);
    void setSkeleton(bool skeleton);

    int currentIndex() const { return _currentIndex; }
    const QList<MediaModel>& activeMedia() const { return m_activeMedia; }
    // The banners now shown as pages.
    const QList<MediaModel>& shownMedia() const { return m_shownMedia; }
    SwipePageView* pageView() const { return m_pages; }
    bool isAutoPlaying() const;
    // The time between two automatic turns.
    void setAutoPlayInterval(int milliseconds);

    // One automatic turn: the next page, or the first after the last.
    void advance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _startAutoPlay();
    void showPages(const QList<MediaModel>& active);
    void openBanner(int index);

    int _currentIndex = 0;
    QList<MediaModel> m_activeMedia;
    QList<MediaModel> m_shownMedia;
    SwipePageView* m_pages = nullptr;
    QTimer* _timer = nullptr;
    ShimmerBox* m_shimmer = nullptr;
    QPointF m_pressPoint;
    bool m_pressed = false;
};

} // namespace velora
