#pragma once

#include "presentation/widgets/html/html_accessible_text.h"
#include "presentation/widgets/html/html_style.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace velora {

class HtmlTextBlock;

// Draws a fragment of HTML from the service as one column: text blocks and, in place of the
// elements the replacement function picks, its widgets. Nothing is fetched but http(s) pictures
// through the shared image loader; no script runs, links do nothing, and a press on a summary
// only opens or closes its details. Any input gives a page: broken markup is repaired by the
// parser, and oversized or deeply nested input is cut. Assistive technology reads it as one
// document of its visible text.
class HtmlView : public QWidget, public HtmlTextSource {
    Q_OBJECT
    Q_INTERFACES(velora::HtmlTextSource)
public:
    explicit HtmlView(QWidget* parent = nullptr);

    void setBaseStyle(const HtmlBaseStyle& style) { m_base = style; }
    void setStyleFunction(HtmlStyleFunction styles) { m_styles = std::move(styles); }
    void setReplacementFunction(HtmlReplacementFunction replacements) {
        m_replacements = std::move(replacements);
    }
    // Off: no picture the HTML names is fetched; each keeps its declared size, empty.
    void setLoadsPictures(bool loads) { m_loadsPictures = loads; }

    // Lays out `html` anew with the style and functions set before. Details elements the
    // student opened or closed stay so while the HTML stays the same.
    void setHtml(const QString& html);
    QString html() const { return m_html; }

    // Lays the text out at `width` now, before the view is shown at that width.
    void prepareWidth(int width);

    // Adds `widget` below what was rendered; the view owns it until the next setHtml.
    void addPart(QWidget* widget);

    // The column, top first: text blocks and replacement widgets.
    QList<QWidget*> parts() const { return m_parts; }
    QList<HtmlTextBlock*> textBlocks() const;
    // The text of every block, blocks joined by new lines.
    QString plainText() const;
    // Whether the input was too large or too deep and only its beginning is shown.
    bool wasCut() const { return m_cut; }

    // The visible text of the HTML set last, details shown as the student left them.
    QString visibleText() const override;
    QAccessible::Role accessibleTextRole() const override { return QAccessible::Document; }

    // Opens a closed details element, or closes an open one (as a press on its summary does).
    void toggleDetails(unsigned key);
    // The details elements shown opposite to how the HTML writes them (HtmlDetails::keyOf).
    const QSet<unsigned>& toggledDetails() const { return m_toggledDetails; }

protected:
    // The column was laid out anew (by setHtml or a details element opening or closing).
    virtual void partsBuilt() {}

private:
    void build();

    HtmlBaseStyle m_base;
    HtmlStyleFunction m_styles;
    HtmlReplacementFunction m_replacements;
    QString m_html;
    QVBoxLayout* m_column = nullptr;
    QList<QWidget*> m_parts;
    QSet<unsigned> m_toggledDetails; // shown opposite to how the HTML writes them
    bool m_cut = false;
    bool m_loadsPictures = true;
};

} // namespace velora
