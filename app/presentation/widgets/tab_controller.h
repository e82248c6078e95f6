#pragma once

#include <QObject>

namespace velora {

// The selected tab of a tab strip and the page view under it, shared by both so that each
// follows the other. Lives as long as its owner, whatever the strip and the view do.
class TabController : public QObject {
    Q_OBJECT
public:
    TabController(int length, int initialIndex, QObject* parent = nullptr);

    int length() const { return m_length; }
    int index() const { return m_index; }

    // Selects a tab (clamped to the tabs there are); a change notifies.
    void animateTo(int index);

Q_SIGNALS:
    void indexChanged(int index);

private:
    int m_length;
    int m_index;
};

} // namespace velora
