#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <optional>

namespace velora {

// A widget that draws HTML text. Assistive technology gets the words it draws as the text of
// a static text or document element (its name, its value and Qt's accessible text interface),
// so a screen reader reads a question, a book page or a notification as the eye does.
// A class that draws HTML derives from it and names it in Q_INTERFACES.
class HtmlTextSource {
public:
    HtmlTextSource();
    virtual ~HtmlTextSource();
    HtmlTextSource(const HtmlTextSource&) = delete;
    HtmlTextSource& operator=(const HtmlTextSource&) = delete;

    // The words drawn, in reading order, as the search reads them (HtmlShownText).
    virtual QString visibleText() const = 0;
    virtual QAccessible::Role accessibleTextRole() const { return QAccessible::StaticText; }

    // visibleText(), worked out once until the text changes.
    QString accessibleText() const;

protected:
    // What `widget` draws changed: the text is worked out anew and assistive technology told.
    void accessibleTextChanged(QObject* widget);

private:
    mutable std::optional<QString> m_text;
};

} // namespace velora

Q_DECLARE_INTERFACE(velora::HtmlTextSource, "com.velora.HtmlTextSource")
