#pragma once

#include <QWidget>
#include <memory>

namespace velora {

class HtmlTextDocument;

// Shows one text document of a rendered page at the width it is given, as tall as the text.
// Nothing in it reacts to input: links are shown, never followed.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutAt(int width) const;

    std::unique_ptr<HtmlTextDocument> m_document;
};

} // namespace velora
