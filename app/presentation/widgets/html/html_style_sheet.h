#pragma once

#include "presentation/widgets/html/html_style.h"

#include <QString>
#include <QStringList>
#include <vector>

struct GumboInternalNode;

namespace velora {

class HtmlElement;

// The rules of a page's own <style> elements that decide whether an element shows: only
// "display" and "visibility" are read, and only from selectors made of a tag name, classes and
// an id ("p.catatan", ".jawaban", "#kunci"). A rule the sheet cannot match for certain (other
// selectors, rules inside @media and the like) hides nothing.
class HtmlStyleSheet {
public:
    HtmlStyleSheet() = default;
    // The rules of every style element of the tree that holds `node`.
    static HtmlStyleSheet ofTree(const GumboInternalNode* node);
    // Adds the rules of one style sheet's text, after those read before.
    void addRules(const QString& css);

    bool isEmpty() const { return m_rules.empty(); }
    // The sheet's "display" and "visibility" for `element`: of each, the rule with the highest
    // specificity, the later one of equal specificity.
    HtmlStyleMap declarationsFor(const HtmlElement& element) const;

private:
    struct Rule {
        QString tag; // "" matches any element
        QString id;
        QStringList classes;
        int specificity = 0;
        HtmlStyleMap declarations;
    };
    void addRule(const QString& selectors, const QString& block);

    std::vector<Rule> m_rules;
};

} // namespace velora
