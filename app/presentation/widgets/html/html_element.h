#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct GumboInternalNode;

namespace velora {

// A read-only view of one element of a parsed page, valid while the rendering that hands it
// out runs. Style and replacement functions receive these.
class HtmlElement {
public:
    explicit HtmlElement(const GumboInternalNode* node);

    // Lower-case tag name ("p", "td"); unknown tags keep the name they were written with.
    QString tagName() const;
    std::optional<QString> attribute(const QString& name) const;
    // The class attribute split at white space.
    QStringList classes() const;
    // The parent's tag name, "" when the parent is not an element.
    QString parentTagName() const;
    // The element with its whole content written out as HTML (attributes double-quoted).
    QString outerHtml() const;

    const GumboInternalNode* node() const { return m_node; }

    static QString tagNameOf(const GumboInternalNode* node);

private:
    const GumboInternalNode* m_node;
};

} // namespace velora
