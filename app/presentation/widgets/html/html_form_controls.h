#pragma once

#include <QString>

struct GumboInternalNode;

namespace velora {

// What a form control of a page shows as text; nothing on a page can be operated.
class HtmlFormControls {
public:
    // The option a <select> shows: the last one marked selected, else the first that is not
    // disabled, else the first; its label, or its text.
    static QString chosenOptionText(const GumboInternalNode* select);
};

} // namespace velora
