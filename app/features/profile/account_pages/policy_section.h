#pragma once

#include "presentation/themes/app_theme.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace velora {

class HtmlView;
class ThemedLabel;

// One numbered part of the privacy or terms text: the bold heading, a gap of 10 and the text
// indented by 20 on both sides, justified. The service keeps these texts as HTML, so they are
// drawn by the safe HTML renderer; a text without markup shows as its paragraphs.
class PolicySection : public QWidget {
    Q_OBJECT
public:
    using StyleOf = std::function<TextStyle(const AppTheme&)>;

    PolicySection(const QString& heading, StyleOf headingStyle, const QString& text,
                  QWidget* parent = nullptr);

    ThemedLabel* heading() const { return m_heading; }
    HtmlView* body() const { return m_body; }
    // The text as stored.
    QString text() const { return m_text; }

    // What the renderer is given for a stored text.
    static QString markupOf(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    QString m_text;
    ThemedLabel* m_heading = nullptr;
    HtmlView* m_body = nullptr;
};

} // namespace velora
