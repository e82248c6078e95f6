#pragma once

#include "presentation/widgets/vertical_scroll_column.h"

namespace velora {

// A scrolling column that asks for a refresh when it is pulled down past its top: pressed while
// scrolled to the top and dragged down by at least `kPullDistance`. Once per pull.
class PullToRefreshColumn : public VerticalScrollColumn {
    Q_OBJECT
public:
    static constexpr int kPullDistance = 80;

    explicit PullToRefreshColumn(int spacing = -1, QWidget* parent = nullptr);

Q_SIGNALS:
    void refreshRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_pulling = false;
    bool m_fired = false;
    int m_pressY = 0;
};

} // namespace velora
