/*
 * Adds a "Daftar Soal" action to a title bar and replaces its icon with a white-tinted copy of the
 * same picture.
 */
#include "features/exam/widgets/question_menu_button.h"

#include "core/assets/asset_images.h"
#include "presentation/widgets/pattern_app_bar.h"

#include <QPainter>
#include <QToolButton>

namespace velora {

namespace {

const QString kAsset = QStringLiteral("assets/icons/question_menu.png");

// The picture drawn in white, as the title bar shows it.
QIcon whiteAssetIcon(const QString& asset) {
    // A missing picture gives an empty icon instead of a tinted one.
    QPixmap pixmap = AssetImages::pixmap(asset);
    if (pixmap.isNull()) {
        return {};
    }
    QPainter tint(&pixmap);
    // SourceIn keeps each pixel's alpha and replaces its colour with white, so the shape stays and
    // turns white.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), Qt::white);
    // The painter is ended before the pixmap is turned into an icon.
    tint.end();
    return QIcon(pixmap);
}

} // namespace

QToolButton* addQuestionMenuButton(PatternAppBar& appBar) {
    QToolButton* button = appBar.addAction(kAsset, QStringLiteral("Daftar Soal"), 24);
    // The icon set by `addAction` from the asset is replaced by the white version.
    button->setIcon(whiteAssetIcon(kAsset));
    return button;
}

} // namespace velora
