/*
 * Tests VideoPlayerWidget against a short solid-red MJPEG AVI that initTestCase writes into a
 * temporary folder and serves from a TestHttpServer; the same file is also kept as a file URL.
 * init creates a fresh 800 by 600 host window with a vertical layout, and addPlayer adds a widget
 * to it. cleanup destroys the host and waits until MediaPlayer reports no live engines, so no
 * engine outlives its test. Frames are observed by attaching a FrameLog to the view's QVideoSink;
 * other checks read the engine's state, the controls and the cannot-play notice.
 */
#include "platform/media_player.h"
#include "platform/video_controls.h"
#include "platform/video_view.h"
#include "presentation/widgets/video_player_widget.h"
#include "support/mjpeg_avi.h"
#include "support/test_http_server.h"

#include <QFile>
#include <QLabel>
#include <QMediaPlayer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

using namespace velora;
using namespace velora::test;

namespace {

// The pictures one player's view received.
struct FrameLog {
    // Counts only frames that are valid; invalid frames are skipped before this is raised.
    int count = 0;
    // Start time of the first valid frame in microseconds; -1 until one arrives.
    qint64 firstStartUs = -1;
    // Centre pixel of the first frame, compared with the colour the video was written in.
    QColor firstCentre;
};

void record(QVideoSink* sink, const std::shared_ptr<FrameLog>& log) {
    // The sink is the context object, so the connection ends with the sink. The log is shared so
    // the test can still read it afterwards.
    QObject::connect(sink, &QVideoSink::videoFrameChanged, sink, [log](const QVideoFrame& frame) {
        if (!frame.isValid()) {
            return;
        }
        // Only the first frame is converted to an image; later frames only raise the count.
        if (log->count == 0) {
            log->firstStartUs = frame.startTime();
            const QImage image = frame.toImage();
            log->firstCentre = image.pixelColor(image.width() / 2, image.height() / 2);
        }
        ++log->count;
    });
}

// Each channel may differ by less than 40, so (210, 45, 28) counts as near (220, 30, 30), while
// (150, 30, 30) does not.
bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 &&
           qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

// The embedded video player over the engine, with a small video written by the test and
// served over loopback HTTP.
class VideoPlayerTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    TestHttpServer server;
    QString videoUrl;
    QString localVideoUrl; // the same video as a local file
    // Parent of every player, so resetting it in cleanup deletes them all.
    std::unique_ptr<QWidget> host;

    // Added to the host's layout, so the player's height follows the host's size.
    VideoPlayerWidget* addPlayer(const QString& url) {
        auto* player = new VideoPlayerWidget(url, host.get());
        host->layout()->addWidget(player);
        player->show();
        return player;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("materi.avi");
        // Thirty frames of one colour, so the centre of any frame should be near (220, 30, 30).
        QVERIFY(MjpegAviWriter::write(path, QList<QColor>(30, QColor(220, 30, 30))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(server.listen());
        // The whole file is read once here and served as the reply body.
        server.on("GET", "/materi.avi", TestHttpReply::raw(200, file.readAll(), "video/x-msvideo"));
        videoUrl = server.baseUrl() + "/materi.avi";
        localVideoUrl = QUrl::fromLocalFile(path).toString();
    }

    void init() {
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        new QVBoxLayout(host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    void cleanup() {
        host.reset();
        // Engines are released asynchronously, so the count is polled instead of read once.
        QTRY_COMPARE(MediaPlayer::enginesAlive(), 0);
    }

    void playsPictureAtOnceWithoutAClick() {
        VideoPlayerWidget* player = addPlayer(videoUrl);
        QCOMPARE(player->url(), videoUrl);
        QTRY_VERIFY(player->view());
        auto frames = std::make_shared<FrameLog>();
        record(player->view()->videoSink(), frames);
        // Playback must start without any input; a first frame is awaited for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(frames->count > 0, 10000);
        QVERIFY2(near(frames->firstCentre, QColor(220, 30, 30)),
                 qPrintable(frames->firstCentre.name()));
        QTRY_COMPARE(player->player()->playbackState(), QMediaPlayer::PlayingState);
        QCOMPARE(player->player()->source(), QUrl(videoUrl));
        // The controls show the running state: the button offers the pause.
        QTRY_COMPARE(player->view()->controls()->playPauseButton()->accessibleName(),
                     QString("Jeda"));
    }

    void theViewIsThreeTenthsOfTheWindowHigh() {
        VideoPlayerWidget* player = addPlayer(videoUrl);
        QTRY_VERIFY(player->view());
        // The player is 30 percent of the host's height: 600 gives 180, and 1000 gives 300, with
        // the view matching.
        QCOMPARE(player->height(), 180);
        host->resize(800, 1000);
        QTRY_COMPARE(player->height(), 300);
        QCOMPARE(player->view()->height(), 300);
    }

    void theControlsSwitchToFullScreenAndBack() {
        VideoPlayerWidget* player = addPlayer(videoUrl);
        QTRY_VERIFY(player->view());
        VideoView* view = player->view();
        // Full screen turns the view into its own window. Escape puts it back inside the player at
        // the 180-pixel height.
        view->controls()->fullScreenButton()->click();
        QVERIFY(view->isFullScreenShown());
        QVERIFY(view->isWindow());
        QTRY_VERIFY(view->windowState() & Qt::WindowFullScreen);
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!view->isFullScreenShown());
        QVERIFY(!view->isWindow());
        QCOMPARE(view->height(), 180);
    }

    void removingTheControlStopsItAndANewOneStartsOver() {
        VideoPlayerWidget* first = addPlayer(videoUrl);
        QTRY_VERIFY(first->view());
        auto firstFrames = std::make_shared<FrameLog>();
        record(first->view()->videoSink(), firstFrames);
        QTRY_VERIFY_WITH_TIMEOUT(firstFrames->count > 3, 10000);
        QCOMPARE(MediaPlayer::enginesAlive(), 1);
        // Deleting the widget must bring the live-engine count from 1 down to 0.
        delete first;
        // Stopped and released with the control, on the media thread.
        QTRY_COMPARE(MediaPlayer::enginesAlive(), 0);

        VideoPlayerWidget* second = addPlayer(videoUrl);
        QTRY_VERIFY(second->view());
        auto secondFrames = std::make_shared<FrameLog>();
        record(second->view()->videoSink(), secondFrames);
        QTRY_VERIFY_WITH_TIMEOUT(secondFrames->count > 0, 10000);
        // The second player must start from the beginning: its first frame starts before 300000
        // µs, that is 0.3 seconds.
        QVERIFY2(secondFrames->firstStartUs < 300000,
                 qPrintable(QString::number(secondFrames->firstStartUs)));
    }

    // Closing while the address has not answered yet: the engine is released on the media
    // thread and is never asked to stop or to drop its source first, the two requests that wait
    // for the source (a second each).
    void closingBeforeTheAddressAnswersReleasesWithoutWaiting() {
        // This reply never answers, so the media stays in LoadingMedia.
        server.on("GET", "/diam.avi", TestHttpReply::never());
        VideoPlayerWidget* player = addPlayer(server.baseUrl() + "/diam.avi");
        QTRY_VERIFY(player->view());
        QTRY_VERIFY(!server.requests().isEmpty());
        // The QPointer becomes null once the engine is destroyed, which the check after the
        // release relies on.
        QPointer<QMediaPlayer> engine = player->player()->mediaPlayer();
        QVERIFY(engine);
        QTRY_COMPARE(player->player()->mediaStatus(), QMediaPlayer::LoadingMedia);
        // The opening's own answers have been heard: what comes after is the release's.
        QTRY_COMPARE(player->player()->playbackState(), QMediaPlayer::PlayingState);
        QCOMPARE(player->player()->source(), QUrl(server.baseUrl() + "/diam.avi"));
        int waitingRequests = 0;
        // A state or source change after this point would mean a stop or a source reset was sent
        // during the release.
        connect(engine, &QMediaPlayer::playbackStateChanged, this, [&] { ++waitingRequests; });
        connect(engine, &QMediaPlayer::sourceChanged, this, [&] { ++waitingRequests; });
        delete player;
        QTRY_COMPARE(MediaPlayer::enginesAlive(), 0);
        QVERIFY(engine.isNull());
        // Delivers queued signals, so a late change would still be counted before the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(waitingRequests, 0);
    }

    // Every request reaches the engine on the media thread; the window's thread only hears the
    // engine's answers.
    void theEngineLivesOffTheWindowsThread() {
        VideoPlayerWidget* player = addPlayer(videoUrl);
        QTRY_VERIFY(player->view());
        QMediaPlayer* engine = player->player()->mediaPlayer();
        QVERIFY(engine);
        // The engine's thread differs from the test's thread, yet the pause still arrives and
        // returns as PausedState, with the button then reading "Putar".
        QVERIFY(engine->thread() != QThread::currentThread());
        QTRY_COMPARE(player->player()->playbackState(), QMediaPlayer::PlayingState);
        player->view()->controls()->playPauseButton()->click();
        QTRY_COMPARE(player->player()->playbackState(), QMediaPlayer::PausedState);
        QTRY_COMPARE(player->view()->controls()->playPauseButton()->accessibleName(),
                     QString("Putar"));
    }

    void anAddressThatCannotPlaySaysSoInPlaceOfThePicture_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << "/tidak-ada.avi" << QByteArray();
        // The missing row has no route on the server. The other row serves 23 bytes repeated 64
        // times, 1472 bytes that are not a video.
        QTest::newRow("not a video") << "/rusak.avi" << QByteArray("bukan video sama sekali", 23);
    }

    void anAddressThatCannotPlaySaysSoInPlaceOfThePicture() {
        QFETCH(QString, path);
        QFETCH(QByteArray, content);
        if (!content.isEmpty()) {
            server.on("GET", path,
                      TestHttpReply::raw(200, content.repeated(64), "video/x-msvideo"));
        }
        VideoPlayerWidget* player = addPlayer(server.baseUrl() + path);
        QTRY_VERIFY(player->view());
        auto frames = std::make_shared<FrameLog>();
        record(player->view()->videoSink(), frames);
        // The notice may not exist at first, so the test waits for it to be created before
        // checking that it is visible.
        QTRY_VERIFY_WITH_TIMEOUT(player->cannotPlayNotice() != nullptr, 10000);
        QTRY_VERIFY(player->cannotPlayNotice()->isVisible());
        QCOMPARE(player->cannotPlayNotice()->text(), QString("Video tidak dapat diputar."));
        QCOMPARE(player->cannotPlayNotice()->textFormat(), Qt::PlainText);
        // The picture is hidden and no frame arrived, while the player itself keeps its 180-pixel
        // height.
        QVERIFY(!player->view()->isVisible());
        QCOMPARE(frames->count, 0);
        // The page around it goes on: the control keeps its place.
        QVERIFY(player->isVisible());
        QCOMPARE(player->height(), 180);
    }

    // A page decides the address; only web addresses reach the engine. Everything else, even a
    // playable local file, leaves the player as an address it cannot play does: stopped, with
    // the notice in place of the picture.
    void onlyWebAddressesArePlayed_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("local file") << localVideoUrl;
        QTest::newRow("bare path") << QUrl(localVideoUrl).toLocalFile();
        QTest::newRow("relative name") << "materi.avi";
        QTest::newRow("ftp") << "ftp://127.0.0.1/materi.avi";
        QTest::newRow("resource") << "qrc:/materi.avi";
        QTest::newRow("data") << "data:video/x-msvideo;base64,UklGRg==";
        QTest::newRow("web scheme without a host") << "http:///materi.avi";
        QTest::newRow("empty") << "";
    }
    void onlyWebAddressesArePlayed() {
        QFETCH(QString, url);
        // Each row is rejected by isPlayable. The widget still keeps the url, gives the engine no
        // source, stays stopped with time "0:00 / 0:00" and shows the notice.
        QVERIFY(!VideoPlayerWidget::isPlayable(url));
        VideoPlayerWidget* player = addPlayer(url);
        QCOMPARE(player->url(), url);
        QTRY_VERIFY(player->view());
        QVERIFY(player->player()->source().isEmpty());
        QCOMPARE(player->player()->playbackState(), QMediaPlayer::StoppedState);
        QCOMPARE(player->view()->controls()->playPauseButton()->accessibleName(), QString("Putar"));
        QCOMPARE(player->view()->controls()->timeText(), QString("0:00 / 0:00"));
        QVERIFY(player->cannotPlayNotice());
        QTRY_VERIFY(player->cannotPlayNotice()->isVisible());
        QVERIFY(player->isVisible());
    }

    void webAddressesArePlayable_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("http") << "http://127.0.0.1:8787/video/materi.mp4";
        QTest::newRow("https") << "https://cdn.velora.id/materi.mp4";
        QTest::newRow("scheme in capitals") << "HTTPS://cdn.velora.id/materi.mp4";
    }
    void webAddressesArePlayable() {
        QFETCH(QString, url);
        // The scheme is matched regardless of case, as the capitals row shows.
        QVERIFY(VideoPlayerWidget::isPlayable(url));
    }
};

QTEST_MAIN(VideoPlayerTest)
#include "tst_video_player.moc"
