#pragma once

#include <QHash>
#include <QWidget>
#include <memory>

namespace velora {

class HtmlTextDocument;

// Shows one text document of a rendered page at the width it is given, as tall as the text.
// Links are shown, never followed; only a press on a details element's summary does something.
// Its pictures load once the owner calls the document's loadImages().
class HtmlTextBlock : public QWidget {
    Q_OBJECT
public:
    explicit HtmlTextBlock(std::unique_ptr<HtmlTextDocument> document, QWidget* parent = nullptr);
    ~HtmlTextBlock() override;

    HtmlTextDocument* document() const { return m_document.get(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Lays the text out at `width` now (once per width).
    void prepareWidth(int width) { layOutAt(std::max(1, width)); }

Q_SIGNALS:
    // The summary of the details element with this key (HtmlDetails::keyOf) was pressed.
    void summaryPressed(unsigned key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutAt(int width) const;

    std::unique_ptr<HtmlTextDocument> m_document;
    mutable QHash<int, int> m_heights; // the text's height by width
};

} // namespace velora
