/*
 * Builds the notification detail page: a back app bar titled with the kind label, over a scroll
 * column. The column holds the kind picture in a rounded tinted box, the label again as a heading,
 * a dot with the formatted date, and the body view. The heading and date strings are worked out
 * once while constructing and kept for the accessors.
 */
#include "features/notification/views/notification_detail_view.h"

#include "core/ui/navigator.h"
#include "features/notification/widgets/notification_body_view.h"
#include "features/notification/widgets/notification_kind.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kPadding = 20;
constexpr int kPictureBoxHeight = 200;
constexpr int kPictureHeight = 80;
// Seven hours in seconds, 25200, added to every creation time before formatting.
constexpr qint64 kServiceOffsetSeconds = 7 * 60 * 60;

// The light blue box the kind picture sits in.
class PictureBox : public QWidget {
public:
    PictureBox(const QString& picture, QWidget* parent)
        : QWidget(parent) {
        // The box is fixed at 200 high, with the 80-high picture centred in it.
        setFixedHeight(kPictureBoxHeight);
        auto* layout = new QVBoxLayout(this);
        auto* image = new AssetImageView(picture, this);
        image->setImageHeight(kPictureHeight);
        layout->addWidget(image, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 16, 16);
        painter.fillPath(box, NotificationKind::kPictureBox);
    }
};

// The small grey dot before the date.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(4, 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFFBDBDBD));
        painter.drawEllipse(rect());
    }
};
} // namespace

// Keeps its own copy of the notification, so the page does not depend on the caller's model after
// construction.
NotificationDetailView::NotificationDetailView(const NotificationModel& notification,
                                               QWidget* parent)
    : QWidget(parent)
    , m_notification(notification)
    , m_heading(NotificationKind::label(notification))
    , m_date(formatDate(notification.createdAt)) {
    setObjectName(QStringLiteral("notificationDetail"));
    setAccessibleName(m_heading);
    setAutoFillBackground(true);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_appBar = new PatternAppBar(m_heading, PatternAppBar::Leading::Back, this);
    m_appBar->setTitleStyle(14, QFont::DemiBold);
    page->addWidget(m_appBar);

    auto* scroll = new VerticalScrollColumn(0, this);
    page->addWidget(scroll, 1);
    QWidget* content = scroll->content();
    QVBoxLayout* column = scroll->column();
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);

    column->addWidget(new PictureBox(NotificationKind::detailPicture(notification), content));
    column->addSpacing(24);
    column->addWidget(new ThemedLabel(
        m_heading,
        [](const AppTheme& theme) {
            // The heading uses the display-small size in bold, but the body-large colour.
            return theme.displaySmall.withWeight(QFont::Bold).withColor(theme.bodyLarge.color);
        },
        content));
    column->addSpacing(8);
    auto* dateRow = new QHBoxLayout();
    dateRow->setSpacing(10);
    dateRow->addWidget(new Dot(content), 0, Qt::AlignVCenter);
    dateRow->addWidget(new ThemedLabel(
        m_date, [](const AppTheme& theme) { return theme.bodySmall; }, content));
    dateRow->addStretch(1);
    column->addLayout(dateRow);
    column->addSpacing(24);
    m_body = new NotificationBodyView(notification.notificationBody, content);
    column->addWidget(m_body);
    // The closing stretch keeps a short page pinned to the top of the scroll area.
    column->addStretch(1);
}

QString NotificationDetailView::formatDate(const QDateTime& createdAt) {
    // A fixed English (United States) locale keeps month names in English whatever the system
    // locale. After the shift, 23:30 becomes 06:30 of the next day, so the next day's date is
    // printed, with a two-digit day and the full month name.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(createdAt.addSecs(kServiceOffsetSeconds), QStringLiteral("dd MMMM yyyy"));
}

QString NotificationDetailView::headingText() const {
    return m_heading;
}

QString NotificationDetailView::dateText() const {
    return m_date;
}

// Worked out again from the stored copy; it gives the same asset the picture box was built with.
QString NotificationDetailView::pictureAsset() const {
    return NotificationKind::detailPicture(m_notification);
}

} // namespace velora
