#pragma once

#include <QLoggingCategory>

namespace velora {

// Release builds keep reply bodies out of the log; a test that reads those lines turns the
// category on for its whole run.
inline void showReplyBodiesInLog() {
    QLoggingCategory::setFilterRules(QStringLiteral("velora.http.body.debug=true"));
}

} // namespace velora
