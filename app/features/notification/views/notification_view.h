#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace velora {

class ListLoadView;
class NotificationCard;
class PatternAppBar;
class ProgressSpinner;
class RetryMessageView;
class UserProvider;
class VerticalScrollColumn;

// "/notification": the unread notifications over the read ones. Loads them after its first
// frame; tapping a card marks it read and opens it in full. A failed load is said in place of
// the list, or above what did load before, with a retry.
class NotificationView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kUnreadHeading = QStringLiteral("Belum Dibaca");
    static inline const QString kReadHeading = QStringLiteral("Sudah Dibaca");

    explicit NotificationView(QWidget* parent = nullptr);

    PatternAppBar* appBar() const { return m_appBar; }
    bool isShowingSpinner() const;
    // The cards in the order shown, unread ones first.
    QList<NotificationCard*> cards() const;
    // The section headings shown, in order.
    QStringList headings() const;
    // Null unless the last load failed with nothing loaded before.
    RetryMessageView* failureView() const;
    ListLoadView* listView() const { return m_listView; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void attach();
    void rebuild();
    void open(const NotificationCard* card);

    QPointer<UserProvider> m_user;
    PatternAppBar* m_appBar = nullptr;
    ProgressSpinner* m_spinner = nullptr;
    VerticalScrollColumn* m_scroll = nullptr;
    ListLoadView* m_listView = nullptr;
};

} // namespace velora
