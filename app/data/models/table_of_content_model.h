#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/table_of_content.h"

#include <QJsonObject>
#include <vector>

namespace velora {

// One entry of a book's table of contents; its children are read by the same rules, to any
// depth.
struct TableOfContentModel : TableOfContent {
    // Fails with RecordReadError when the entry or one of its descendants breaks the rules.
    static TableOfContentModel fromJson(const QJsonObject& json);
    // A deep copy of any entry.
    static TableOfContentModel fromEntity(const TableOfContent& entry);
    // Deep copies of an entry's children, in their order.
    static std::vector<TableOfContentModel> childrenOf(const TableOfContent& entry);
    // "children" holds the children's own JSON forms.
    OrderedJsonObject toJson() const;
};

} // namespace velora
