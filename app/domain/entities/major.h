/*
 * A plain value record of one study programme with its department's name; equality compares every
 * field.
 */
#pragma once

#include <QString>

namespace velora {

// One study programme.
struct Major {
    QString majorId;
    QString majorUuid;
    QString departmentId;
    QString majorName;
    bool isActive = false;
    QString departmentName;

    bool operator==(const Major&) const = default;
};

} // namespace velora
