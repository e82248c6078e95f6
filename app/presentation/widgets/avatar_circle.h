#pragma once

#include "presentation/widgets/letter_avatar.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

namespace velora {

// A circle of radius 24 in the avatar's colour, holding its picture (once loaded) or its letter
// in white. The colour stays visible while the picture loads and when it cannot be loaded.
class AvatarCircle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 24;

    explicit AvatarCircle(QWidget* parent = nullptr);

    void setAvatar(const LetterAvatar& avatar);
    const LetterAvatar& avatar() const { return m_avatar; }
    // Whether the letter is drawn (no picture to show).
    bool showsLetter() const { return !m_avatar.picture.has_value(); }
    bool pictureLoaded() const { return !m_image.isNull(); }

    QSize sizeHint() const override { return {2 * kRadius, 2 * kRadius}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadPicture(const QUrl& address);

    LetterAvatar m_avatar;
    QUrl m_address;
    QImage m_image;
};

} // namespace velora
