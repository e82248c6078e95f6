#pragma once

#include <QString>
#include <QWidget>

namespace velora {

class HtmlView;

// The discussion of a question: its HTML on a rounded card, every element justified at 16 px
// in "PlusJakartaSans".
class DiscussionCard : public QWidget {
    Q_OBJECT
public:
    explicit DiscussionCard(const QString& html, QWidget* parent = nullptr);

    HtmlView* htmlView() const { return m_html; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HtmlView* m_html = nullptr;
};

} // namespace velora
