/*
 * Puts a zoomable view of the picture over the whole dialog body on a card with 8-pixel rounded
 * corners, and publishes kInset through the modal barrier's fill-inset property.
 */
#include "features/book/book_content/widgets/zoomed_image_dialog.h"

#include "core/ui/modal_barrier.h"
#include "features/book/book_content/widgets/zoomable_image_view.h"
#include "presentation/themes/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velora {

ZoomedImageDialog::ZoomedImageDialog(const QImage& image, QWidget* parent)
    : QWidget(parent) {
    setProperty(ModalBarrier::kFillInsetProperty, kInset);
    setAccessibleName(QStringLiteral("Gambar"));
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the view cover the whole body.
    layout->setContentsMargins(0, 0, 0, 0);
    m_viewer = new ZoomableImageView(image, this);
    layout->addWidget(m_viewer);
}

void ZoomedImageDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    // The card colour is used as the theme gives it, with no fallback when it is invalid.
    painter.fillPath(box, AppTheme::current().cardColor);
}

} // namespace velora
