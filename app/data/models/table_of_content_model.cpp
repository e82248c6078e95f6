/*
 * Converts table-of-contents entries between reply JSON, the domain entity and outgoing JSON,
 * recursing through children at every step. fromJson reads each key through a JsonReader and calls
 * itself for every child object, so a fault at any depth ends the whole read. fromEntity and
 * childrenOf build deep copies by calling fromEntity on every child, and toJson relies on
 * fromEntity to give each stored child entity its own toJson. The nesting depth of the input sets
 * how deep these calls go.
 */
#include "data/models/table_of_content_model.h"

#include "data/models/json_reader.h"

#include <QJsonArray>

namespace velora {

namespace {
// The record name handed to every reader and to the child-list check, at the top level and in
// children alike.
const QString kRecordName = QStringLiteral("daftar isi");
} // namespace

TableOfContentModel TableOfContentModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, kRecordName);
    TableOfContentModel entry;
    // When the key is missing, the id becomes the literal text "null", not an empty string.
    entry.tableOfContentId = reader.textOr("table_of_content_id", QStringLiteral("null"));
    // This is the only required key; without it the entry and any parent that contains it fail to
    // read.
    entry.contentValue = reader.requireString("content_value");
    // Missing integer keys all become 0, so a page number of 0 can also mean that no page was
    // sent.
    entry.partnerReferenceId = reader.optionalInteger("partner_reference_id").value_or(0);
    entry.styleType = reader.stringOr("style_type", QString());
    entry.pageNumber = reader.optionalInteger("page_number").value_or(0);
    entry.styleValue = reader.optionalInteger("style_value").value_or(0);
    // A missing "children" key leaves the list empty; each element of a present array must be an
    // object for objectsOf to accept it.
    if (const std::optional<QJsonArray> children = reader.optionalArray("children")) {
        for (const QJsonObject& child : JsonReader::objectsOf(*children, kRecordName)) {
            entry.children.push_back(fromJson(child));
        }
    }
    return entry;
}

TableOfContentModel TableOfContentModel::fromEntity(const TableOfContent& entry) {
    TableOfContentModel copy;
    // Copies every entity field, including the children, through the base-class assignment; the
    // next step clears those children and rebuilds them.
    static_cast<TableOfContent&>(copy) = entry;
    copy.children.clear();
    for (const TableOfContent& child : entry.children) {
        copy.children.push_back(fromEntity(child));
    }
    return copy;
}

// Gives only the direct children, each carrying its own full subtree.
std::vector<TableOfContentModel> TableOfContentModel::childrenOf(const TableOfContent& entry) {
    std::vector<TableOfContentModel> children;
    children.reserve(entry.children.size());
    for (const TableOfContent& child : entry.children) {
        children.push_back(fromEntity(child));
    }
    return children;
}

OrderedJsonObject TableOfContentModel::toJson() const {
    QJsonArray childForms;
    // Children are stored as entities, so each one is wrapped by fromEntity to reach toJson, which
    // repeats this at every level.
    for (const TableOfContent& child : children) {
        childForms.append(fromEntity(child).toJson().toObject());
    }
    // "children" is always written, as an empty array when there are none.
    return OrderedJsonObject{
        {QStringLiteral("table_of_content_id"), tableOfContentId},
        {QStringLiteral("content_value"), contentValue},
        {QStringLiteral("partner_reference_id"), partnerReferenceId},
        {QStringLiteral("style_type"), styleType},
        {QStringLiteral("page_number"), pageNumber},
        {QStringLiteral("style_value"), styleValue},
        {QStringLiteral("children"), childForms},
    };
}

} // namespace velora
