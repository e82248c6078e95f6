/*
 * Lays out a cover tile as a fixed-height, rounded picture above a name label of at most two
 * lines. The trailing stretch keeps both at the top when a grid makes the tile taller. Clicks go
 * to the subclass's `onTapped`, and the background is painted by the shared card box routine.
 */
#include "features/book/widgets/cover_tile.h"

#include "features/book/widgets/book_card_box.h"
#include "features/book/widgets/book_cover_image.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/elided_label.h"

#include <QVBoxLayout>

namespace velora {

namespace {
constexpr qreal kRadius = 10;
} // namespace

CoverTile::CoverTile(const QString& imageName, const QString& name, QWidget* parent)
    : QAbstractButton(parent) {
    setText(name);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(8);
    m_picture = new BookCoverImage(imageName, this);
    m_picture->setFixedHeight(kPictureHeight);
    m_picture->setRoundedCorners(kRadius);
    column->addWidget(m_picture);
    m_name = new ElidedLabel(
        name, 2, [](const AppTheme& theme) { return theme.titleMedium.withSize(14); }, this);
    m_name->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_name);
    column->addStretch(1);
    // Any click, by mouse or keyboard, ends in the subclass's override.
    connect(this, &QAbstractButton::clicked, this, [this] { onTapped(); });
}

QSize CoverTile::sizeHint() const {
    // Height is the picture, the 8-pixel spacing, the name's wrapped height at the tile width, and
    // the 8-pixel bottom margin; a 130 picture with a 40-pixel name gives 186.
    return {kWidth, kPictureHeight + 8 + m_name->heightForWidth(kWidth) + 8};
}

void CoverTile::paintEvent(QPaintEvent*) {
    paintBookCardBox(*this, kRadius);
}

} // namespace velora
