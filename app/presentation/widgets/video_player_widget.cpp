#include "presentation/widgets/video_player_widget.h"

#include "core/network/web_address.h"
#include "platform/media_player.h"
#include "platform/video_controller.h"
#include "platform/video_engine.h"
#include "platform/video_view.h"
#include "presentation/widgets/window_resize_watch.h"

#include <QEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace velora {

VideoPlayerWidget::VideoPlayerWidget(const QString& url, QWidget* parent)
    : QWidget(parent)
    , m_url(url) {
    m_windowWatch = new WindowResizeWatch(this, [this] { followWindowHeight(); });
    setObjectName(QStringLiteral("videoPlayer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _initializePlayer();
}

VideoPlayerWidget::~VideoPlayerWidget() {
    // No window resize reaches this widget while it is taken apart.
    delete m_windowWatch;
    m_windowWatch = nullptr;
    // The view lets go of the player before the player goes.
    delete m_view;
    m_view = nullptr;
    if (_player) {
        _player->dispose();
    }
}

bool VideoPlayerWidget::isPlayable(const QString& url) {
    return WebAddress::isFetchable(QUrl(url));
}

void VideoPlayerWidget::_initializePlayer() {
    _player = VideoEngine::createPlayer();
    connect(_player.get(), &MediaPlayer::engineReady, this, &VideoPlayerWidget::buildView);
    connect(_player.get(), &MediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError) {
            showCannotPlay();
        }
    });
    connect(_player.get(), &MediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia) {
                    showCannotPlay();
                }
            });
    // A page's address that is not on the web (a local file, say) is never handed to the engine.
    if (isPlayable(m_url)) {
        _player->open(QUrl(m_url));
    } else {
        showCannotPlay();
    }
}

void VideoPlayerWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_shown = true;
    buildView();
    followWindowHeight();
}

void VideoPlayerWidget::buildView() {
    // A view's picture output starts the video backend on the thread that makes it, which would
    // hold up the window: the view is made once the media thread has the backend running.
    if (_controller || !m_shown || !_player->mediaPlayer()) {
        return;
    }
    _controller = new VideoController(*_player, this);
    m_view = new VideoView(*_controller, this);
    layout()->addWidget(m_view);
    m_view->setVisible(m_notice == nullptr);
    followWindowHeight();
    update();
}

void VideoPlayerWidget::paintEvent(QPaintEvent*) {
    // Where the view will stand, the view's own black until it is there.
    if (!m_view && !m_notice) {
        QPainter(this).fillRect(rect(), Qt::black);
    }
}

void VideoPlayerWidget::followWindowHeight() {
    m_windowWatch->follow();
    const QWidget* top = window();
    const int height = qRound(top->height() * kHeightShare);
    if (m_view) {
        m_view->setViewHeight(height);
    }
    setFixedHeight(height);
}

void VideoPlayerWidget::showCannotPlay() {
    if (m_notice) {
        return;
    }
    m_notice = new QLabel(kCannotPlayText, this);
    m_notice->setObjectName(QStringLiteral("videoCannotPlay"));
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    layout()->addWidget(m_notice);
    if (m_view) {
        m_view->hide();
    }
}

} // namespace velora
