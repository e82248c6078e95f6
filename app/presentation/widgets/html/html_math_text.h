#pragma once

#include <QString>

struct GumboInternalNode;

namespace velora {

// A MathML formula written out as one line of text in reading order, every symbol kept: a
// fraction as "(a+b)/2", a power as "x²" (or "x^(y+1)" where no superscript character exists),
// an index as "x₁", a root as "√(x+1)", limits as "∑ᵢ₌₁ⁿ", a matrix's rows parted by "; ".
class HtmlMathText {
public:
    static QString of(const GumboInternalNode* math);
    // Whether the formula stands as a block of its own (display="block").
    static bool isBlock(const GumboInternalNode* math);
};

} // namespace velora
