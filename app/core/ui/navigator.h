#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace velora {

// The name and argument a page was opened with.
struct RouteSettings {
    QString name;
    std::any argument;
};

enum class RouteKind { Page, Dialog, BottomSheet };

// One stack of pages with named routes. Dialogs and bottom sheets are entries of the same
// stack, drawn over the pages below them, so "close the top page" closes a dialog.
class Navigator : public QWidget {
    Q_OBJECT
public:
    // Builds the page of a route; never returns null (unknown names get a page of their own).
    using RouteFactory = std::function<QWidget*(const RouteSettings&)>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    void setRouteFactory(RouteFactory factory) { m_factory = std::move(factory); }

    // Named pages.
    void pushNamed(const QString& name, std::any argument = {});
    void pushReplacementNamed(const QString& name, std::any argument = {});
    // Opens the route and removes every entry below it.
    void pushNamedAndRemoveAll(const QString& name, std::any argument = {});

    // Pages without a route name.
    void push(QWidget* page, RouteSettings settings = {});
    void pushReplacement(QWidget* page, RouteSettings settings = {});
    void pushAndRemoveAll(QWidget* page, RouteSettings settings = {});

    // A modal entry over the current page; completes with the value it was popped with
    // (an empty value when closed any other way). A dismissible barrier closes it on a tap.
    QCoro::Task<std::any> showDialog(QWidget* body, bool barrierDismissible = true);
    QCoro::Task<std::any> showBottomSheet(QWidget* body, bool barrierDismissible = true);

    // Closes the top entry; whoever awaits it gets `result`.
    void pop(std::any result = {});
    bool canPop() const { return m_entries.size() > 1; }

    int depth() const { return static_cast<int>(m_entries.size()); }
    QStringList routeNames() const;
    // The top entry's widget (a page, or the body holder of a dialog or sheet); null when empty.
    QWidget* topEntry() const;
    RouteKind topKind() const;
    // The top full page (below any dialogs).
    QWidget* topPage() const;
    // The page or dialog body widgets in stack order, bottom first.
    QList<QWidget*> entryWidgets() const;

    // Escape: closes a dismissible dialog or sheet, or the top page's drawer, or goes back from
    // the top page. False when there was nothing to do.
    bool handleEscape();

    // Whether `widget` sits inside an entry that is still on the stack.
    bool contains(const QWidget* widget) const;

    // The settings of the entry that holds `widget`; null outside any entry.
    static const RouteSettings* settingsOf(const QWidget* widget);
    // The navigator that holds `widget`; null outside one.
    static Navigator* of(const QWidget* widget);

Q_SIGNALS:
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Entry;
    QWidget* build(const RouteSettings& settings);
    Entry& pushEntry(QWidget* widget, RouteSettings settings, RouteKind kind);
    void removeEntryAt(std::size_t index, std::any result);
    void removeAllBelowTop();
    void relayout();
    QCoro::Task<std::any> showModal(QWidget* body, bool barrierDismissible, RouteKind kind);

    RouteFactory m_factory;
    std::vector<std::unique_ptr<Entry>> m_entries;
};

// The global key of the root navigator: how code outside a screen reaches the current context.
class NavigatorKey {
public:
    void attach(Navigator* navigator) { m_navigator = navigator; }
    Navigator* navigator() const { return m_navigator.data(); }
    // The top entry of the navigator, or null when there is no navigator or it is empty.
    QWidget* currentContext() const;

private:
    QPointer<Navigator> m_navigator;
};

NavigatorKey& navigatorKey();

} // namespace velora
