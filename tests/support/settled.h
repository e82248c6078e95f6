#pragma once

#include "features/book/book_content/widgets/embedded_page_image.h"
#include "presentation/widgets/network_image.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace velora::test {

// Whether what `root` shows has come to rest: no animation with an end is running under it and
// no picture in it is still loading. Endless ones (spinners, shimmers) do not count.
inline bool hasSettled(const QWidget* root) {
    const auto animations = root->findChildren<QAbstractAnimation*>();
    for (const QAbstractAnimation* animation : animations) {
        if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0) {
            return false;
        }
    }
    const auto pictures = root->findChildren<NetworkImage*>();
    for (const NetworkImage* picture : pictures) {
        if (picture->state() == NetworkImage::State::Loading) {
            return false;
        }
    }
    const auto embedded = root->findChildren<EmbeddedPageImage*>();
    for (const EmbeddedPageImage* picture : embedded) {
        if (picture->state() == EmbeddedPageImage::State::Loading) {
            return false;
        }
    }
    return true;
}

// Waits until `root` has come to rest, then runs the calls queued meanwhile (layouts, first
// frames), for a picture of a steady screen. False when it did not come to rest in time.
inline bool waitSettled(QWidget* root, int timeoutMs = 30000) {
    const bool settled = QTest::qWaitFor([root] { return hasSettled(root); }, timeoutMs);
    QCoreApplication::sendPostedEvents();
    return settled;
}

} // namespace velora::test
