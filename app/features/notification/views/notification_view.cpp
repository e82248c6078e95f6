/*
 * Shows the notification list page. The constructor builds the app bar, a hidden spinner and a
 * scroll area holding a ListLoadView whose retry refetches. The first show with an AppScope
 * available attaches to the UserProvider: every changed signal calls rebuild, one rebuild runs at
 * once, and a fetch is queued for the event loop. rebuild either shows the spinner, or builds a
 * fresh rows widget of unread and read sections and hands it to the list view. Tapping a card
 * marks it read and pushes the detail route.
 */
#include "features/notification/views/notification_view.h"

#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/app_scope.h"
#include "features/notification/widgets/notification_card.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/retry_message_view.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QTimer>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kPadding = 16;
constexpr int kHeadingGap = 10;
constexpr int kCardGap = 8;
constexpr int kSectionGap = 20;
} // namespace

NotificationView::NotificationView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("notification"));
    setAccessibleName(QStringLiteral("Notifikasi"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new PatternAppBar(QStringLiteral("Notifikasi"), PatternAppBar::Leading::Back, this);
    m_appBar->setTitleStyle(14, QFont::DemiBold);
    column->addWidget(m_appBar);
    m_spinner = new ProgressSpinner(this);
    column->addWidget(m_spinner, 1, Qt::AlignCenter);
    m_scroll = new VerticalScrollColumn(0, this);
    // The retry callback checks through a QPointer, so a retry arriving after the view is gone
    // does nothing.
    QPointer<NotificationView> self(this);
    m_listView = new ListLoadView({}, [self] {
        if (self && self->m_user) {
            fireAndForget(self->m_user->fetchNotifications());
        }
    });
    m_scroll->column()->setContentsMargins(0, kPadding, 0, 0);
    m_scroll->column()->addWidget(m_listView);
    column->addWidget(m_scroll, 1);
    // Hidden until attach learns whether a load is running.
    m_spinner->hide();
}

void NotificationView::showEvent(QShowEvent* event) {
    attach();
    QWidget::showEvent(event);
}

void NotificationView::attach() {
    // Attaches only once; without an AppScope yet, it returns and a later show tries again.
    if (m_user || !AppScope::of(this)) {
        return;
    }
    m_user = &AppScope::read<UserProvider>(this);
    connect(m_user, &UserProvider::changed, this, &NotificationView::rebuild);
    rebuild();
    // The fetch waits until control returns to the event loop, after the first rebuild has shown
    // the current state.
    QTimer::singleShot(0, this, [this]() {
        if (m_user) {
            fireAndForget(m_user->fetchNotifications());
        }
    });
}

void NotificationView::rebuild() {
    if (!m_user) {
        return;
    }
    const bool loading = m_user->isLoading();
    m_spinner->setVisible(loading);
    m_scroll->setVisible(!loading);
    // While loading, the previous rows are left untouched and hidden with the scroll area.
    if (loading) {
        return;
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(kPadding, 0, kPadding, kPadding);
    column->setSpacing(0);
    const auto section = [this, list, column](const QString& heading,
                                              const QList<NotificationModel>& notifications,
                                              bool read) {
        auto* title = new ThemedLabel(
            heading, [](const AppTheme& theme) { return theme.bodyLarge.withWeight(QFont::Bold); },
            list);
        title->setObjectName(QStringLiteral("heading"));
        column->addWidget(title);
        column->addSpacing(kHeadingGap);
        for (const NotificationModel& notification : notifications) {
            // The card gets no tap callback; its clicked signal is wired to open instead, through
            // a QPointer, so a card already deleted is skipped.
            auto* card = new NotificationCard(notification, read, {}, list);
            card->setObjectName(QStringLiteral("card"));
            QPointer<NotificationCard> guard(card);
            QObject::connect(card, &QAbstractButton::clicked, this, [this, guard]() {
                if (guard) {
                    open(guard);
                }
            });
            column->addWidget(card);
            column->addSpacing(kCardGap);
        }
    };
    const QList<NotificationModel> unread = m_user->unreadNotifications();
    const QList<NotificationModel> read = m_user->readNotifications();
    // Each section appears only when it has notifications, and the gap follows only the unread
    // one. With both lists empty, the rows hold nothing but the stretch.
    if (!unread.isEmpty()) {
        section(kUnreadHeading, unread, false);
        column->addSpacing(kSectionGap);
    }
    if (!read.isEmpty()) {
        section(kReadHeading, read, true);
    }
    column->addStretch(1);
    // Deleted later: the tap that changed the lists comes from one of the old cards.
    m_listView->setRows(list);
    // No notifications after a good load: the body stays empty.
    m_listView->showStatus(m_user->notificationsLoad(), !m_user->notifications().isEmpty());
}

void NotificationView::open(const NotificationCard* card) {
    // A copy: marking it read rebuilds the list, which deletes the card.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const NotificationModel notification = card->notification();
    // Marking it read may rebuild the list, so the view is checked again before navigating.
    QPointer<NotificationView> self(this);
    if (m_user) {
        m_user->markAsRead(notification.notificationId);
    }
    if (self) {
        if (Navigator* navigator = Navigator::of(self)) {
            navigator->pushNamed(AppRoutes::notificationDetail, notification);
        }
    }
}

bool NotificationView::isShowingSpinner() const {
    return !m_spinner->isHidden();
}

QList<NotificationCard*> NotificationView::cards() const {
    QWidget* rows = m_listView->rows();
    // Hidden or absent rows count as no cards.
    return rows && !rows->isHidden() ? rows->findChildren<NotificationCard*>(QStringLiteral("card"))
                                     : QList<NotificationCard*>();
}

RetryMessageView* NotificationView::failureView() const {
    return m_listView->failureView();
}

QStringList NotificationView::headings() const {
    QStringList titles;
    // Headings are read from the current rows, and only while they are visible.
    if (QWidget* rows = m_listView->rows(); rows && !rows->isHidden()) {
        for (const ThemedLabel* label :
             rows->findChildren<ThemedLabel*>(QStringLiteral("heading"))) {
            titles << label->text();
        }
    }
    return titles;
}

} // namespace velora
