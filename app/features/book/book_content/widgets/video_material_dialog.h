#pragma once

#include <QString>
#include <QWidget>

namespace velora {

class VideoPlayerWidget;

// The body of the reader's video dialog: a back icon and "Video Materi" over a player of the
// embedded video, 700 high and as wide as the dialog allows. The player starts at once and
// stops when the dialog closes.
class VideoMaterialDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Video Materi");
    static constexpr int kHeight = 700;

    explicit VideoMaterialDialog(const QString& url, QWidget* parent = nullptr);

    VideoPlayerWidget* player() const { return m_player; }
    QSize sizeHint() const override { return {QWIDGETSIZE_MAX, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VideoPlayerWidget* m_player = nullptr;
};

} // namespace velora
