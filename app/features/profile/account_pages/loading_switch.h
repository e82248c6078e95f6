#pragma once

#include <QStackedWidget>

namespace velora {

class ProgressSpinner;

// Shows a centred spinner while loading and the content otherwise.
class LoadingSwitch : public QStackedWidget {
    Q_OBJECT
public:
    explicit LoadingSwitch(QWidget* parent = nullptr);

    // Replaces the content shown when not loading; the switch owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    void setLoading(bool loading);
    bool isLoading() const { return currentIndex() == 0; }
    ProgressSpinner* spinner() const { return m_spinner; }

private:
    ProgressSpinner* m_spinner = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace velora
