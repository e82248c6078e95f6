/*
 * Paints a round avatar. The circle is filled with the avatar's background, then either its loaded
 * picture is drawn clipped to the circle or its letter is drawn in white. setAvatar starts a load
 * only when the picture address changes. It takes a cached image at once, or otherwise loads in a
 * detached coroutine that repaints when the load finishes.
 */
#include "presentation/widgets/avatar_circle.h"

#include "core/assets/image_loader.h"
#include "core/async/fire_and_forget.h"
#include "presentation/themes/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace velora {

AvatarCircle::AvatarCircle(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(sizeHint());
    setAvatar(LetterAvatar::of(nullptr, nullptr));
}

void AvatarCircle::setAvatar(const LetterAvatar& avatar) {
    m_avatar = avatar;
    // The accessible name is the letter only when there is no picture.
    setAccessibleName(avatar.picture ? QString() : avatar.letter);
    const QUrl address = avatar.picture ? QUrl(*avatar.picture) : QUrl();
    if (address != m_address) {
        m_address = address;
        // The old image is dropped when the address changes, so the previous picture is never
        // shown for the new address.
        m_image = QImage();
        if (!address.isEmpty()) {
            loadPicture(address);
        }
    }
    update();
}

void AvatarCircle::loadPicture(const QUrl& address) {
    if (auto cached = ImageLoader::shared().cached(address)) {
        m_image = *cached;
        return;
    }
    fireAndForget([](QPointer<AvatarCircle> self, QUrl url) -> QCoro::Task<> {
        auto image = co_await ImageLoader::shared().load(url);
        // The result is kept only if the widget still exists and still wants this address; a later
        // setAvatar replaces m_address.
        if (self && self->m_address == url && image) {
            self->m_image = *image;
            self->update();
        }
    }(QPointer<AvatarCircle>(this), address));
}

void AvatarCircle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, 2 * kRadius, 2 * kRadius);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.fillPath(clip, m_avatar.background);
    if (m_avatar.picture) {
        if (!m_image.isNull()) {
            painter.setClipPath(clip);
            QSizeF shown = m_image.size();
            // Cover fit: the image is scaled to fill the whole 48×48 circle, and the overflow is
            // clipped.
            shown.scale(circle.size(), Qt::KeepAspectRatioByExpanding);
            QRectF target(QPointF(), shown);
            target.moveCenter(circle.center());
            painter.drawImage(target, m_image);
        }
        return;
    }
    QFont font = AppTheme::current().font(TextStyle{{}, 20, QFont::Normal});
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, m_avatar.letter);
}

} // namespace velora
