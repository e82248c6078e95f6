/*
 * Draws one notification as a tappable card: a blue circle with the kind picture recoloured for
 * it, then the kind label as a tinted pill over the body's plain text. The same plain text serves
 * as the button text and, prefixed with the kind label, as the accessible name. A click runs the
 * optional onTap callback, and a palette change restyles the pill. Painting lays a faint shadow,
 * then the card colour (or, for read cards, the page colour with a light tint over it), and a
 * dotted ring under keyboard focus.
 */
#include "features/notification/widgets/notification_card.h"

#include "core/assets/asset_images.h"
#include "features/notification/widgets/notification_kind.h"
#include "features/notification/widgets/notification_plain_text.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/elided_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr qreal kRadius = 8;
constexpr int kCircleRadius = 25;
constexpr int kPictureWidth = 30;
constexpr int kPadding = 16;

// The picture with its blue and its white swapped, so that it shows on the blue circle.
QImage swappedForBlue(const QImage& picture) {
    // Converted to ARGB32 so that each scanline can be walked as QRgb values.
    QImage swapped = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < swapped.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(swapped.scanLine(y));
        for (int x = 0; x < swapped.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            // Pixels whose grey level is above 160 become the blue, and darker ones become white:
            // a white pixel (255) turns blue and a black one (0) turns white. Each keeps its
            // alpha, so transparent areas stay transparent.
            const bool light = qGray(line[x]) > 160;
            const QColor ink = light ? NotificationKind::kBlue : QColor(Qt::white);
            line[x] = qRgba(ink.red(), ink.green(), ink.blue(), alpha);
        }
    }
    return swapped;
}

// The kind picture on the blue circle.
class KindCircle : public QWidget {
public:
    KindCircle(const QString& picture, QWidget* parent)
        : QWidget(parent) {
        const QPixmap asset = AssetImages::pixmap(picture);
        // A missing asset leaves m_onBlue null, and paint then draws only the circle.
        if (!asset.isNull()) {
            m_onBlue = swappedForBlue(asset.toImage());
            // The size is taken in device-independent pixels and fitted inside 30 by 30, keeping
            // its shape: a 60 by 40 picture draws at 30 by 20.
            m_size = asset.deviceIndependentSize();
            m_size.scale(kPictureWidth, kPictureWidth, Qt::KeepAspectRatio);
        }
        setFixedSize(2 * kCircleRadius, 2 * kCircleRadius);
        // Clicks pass through to the card underneath, as they do for the tag and subtitle labels.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(NotificationKind::kBlue);
        painter.drawEllipse(rect());
        if (m_onBlue.isNull()) {
            return;
        }
        QRectF target(QPointF(), m_size);
        target.moveCenter(QRectF(rect()).center());
        painter.drawImage(target, m_onBlue);
    }

private:
    QImage m_onBlue;
    QSizeF m_size;
};
} // namespace

NotificationCard::NotificationCard(const NotificationModel& notification, bool read,
                                   std::function<void()> onTap, QWidget* parent)
    : KeyboardFocusButton(parent)
    , m_notification(notification)
    , m_read(read)
    , m_onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    const QString plain = NotificationPlainText::of(notification.notificationBody);
    setText(plain);
    // Reads as the kind label, a colon, then the plain body text.
    setAccessibleName(NotificationKind::label(notification) + QStringLiteral(": ") + plain);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, 8, kPadding, 8);
    row->setSpacing(16);
    row->addWidget(new KindCircle(NotificationKind::picture(notification), this), 0,
                   Qt::AlignVCenter);

    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    m_tag = new QLabel(NotificationKind::label(notification), this);
    m_tag->setTextFormat(Qt::PlainText);
    m_tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_tag, 0, Qt::AlignLeft);
    column->addSpacing(5);
    m_subtitle = new ElidedLabel(
        plain, 2,
        [](const AppTheme& theme) {
            return TextStyle{theme.bodyMedium.color, 16, QFont::Normal};
        },
        this);
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);

    // Clicking emits clicked, which runs the stored callback here; a card built with none does
    // nothing on its own.
    connect(this, &QAbstractButton::clicked, this, [this]() {
        const std::function<void()> action = m_onTap; // it may rebuild the list
        if (action) {
            action();
        }
    });
    refreshFromTheme();
}

QString NotificationCard::kindLabel() const {
    return m_tag->text();
}

QString NotificationCard::subtitle() const {
    return m_subtitle->text();
}

void NotificationCard::changeEvent(QEvent* event) {
    KeyboardFocusButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        refreshFromTheme();
    }
}

// Sets the tag's size-12 font and pill stylesheet; called from the constructor and again on each
// palette change.
void NotificationCard::refreshFromTheme() {
    const AppTheme& theme = AppTheme::current();
    QFont font = theme.font(TextStyle{{}, 12, QFont::Normal});
    m_tag->setFont(font);
    m_tag->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px;"
                                        " padding: 4px 8px; }")
                             .arg(NotificationKind::kBlue.name(QColor::HexRgb),
                                  QStringLiteral("rgba(26, 104, 158, 51)")));
    update();
}

void NotificationCard::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is inset 1 at the sides and 1.5 at the bottom, leaving room for the shadow drawn 1
    // lower.
    const QRectF card = QRectF(rect()).adjusted(1, 0, -1, -1.5);
    QPainterPath shadow;
    shadow.addRoundedRect(card.translated(0, 1), kRadius, kRadius);
    painter.fillPath(shadow, QColor(0, 0, 0, 40));
    QPainterPath surface;
    surface.addRoundedRect(card, kRadius, kRadius);
    // The read tint lies over the page, as a translucent card does.
    painter.fillPath(surface, m_read ? theme.scaffoldBackground : theme.cardColor);
    if (m_read) {
        painter.fillPath(surface, NotificationKind::kLightTint);
    }
    if (hasKeyboardFocus()) {
        painter.setPen(QPen(theme.primary, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The focus ring sits 2 inside the card's edge.
        painter.drawRoundedRect(card.adjusted(2, 2, -2, -2), kRadius, kRadius);
    }
}

} // namespace velora
