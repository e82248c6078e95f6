#pragma once

#include <QObject>
#include <any>

namespace velora {

// Completes a modal entry of the navigator for whoever awaits it.
class ModalCompletion : public QObject {
    Q_OBJECT
public:
    std::any result;

Q_SIGNALS:
    void done();
};

} // namespace velora
