#pragma once

#include "core/network/transport_failure.h"

#include <QObject>
#include <exception>
#include <optional>

namespace velora {

// A read under way that later callers of the same read join: they await `finished` and then
// take its reply or its failure.
class InFlightRead : public QObject {
    Q_OBJECT
public:
    bool done = false;
    std::optional<ApiReply> reply;
    std::exception_ptr failure;

Q_SIGNALS:
    void finished();
};

} // namespace velora
