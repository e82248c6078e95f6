#pragma once

#include <QObject>

class QSocketNotifier;

namespace velora {

// SIGTERM and SIGINT (the session ending, Ctrl+C in the terminal) turn into a signal on the
// event loop, so the main window closes as if the user closed it.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject* parent = nullptr);
    ~TerminationRequests() override;

signals:
    void requested();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace velora
