#pragma once

#include "presentation/themes/app_theme.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace velora {

class JustifiedTextView;
class ThemedLabel;

// One numbered part of the privacy or terms text: the bold heading, a gap of 10 and the text
// indented by 20 on both sides, as plain justified text.
class PolicySection : public QWidget {
    Q_OBJECT
public:
    using StyleOf = std::function<TextStyle(const AppTheme&)>;

    PolicySection(const QString& heading, StyleOf headingStyle, const QString& text,
                  QWidget* parent = nullptr);

    ThemedLabel* heading() const { return m_heading; }
    JustifiedTextView* body() const { return m_body; }

private:
    ThemedLabel* m_heading = nullptr;
    JustifiedTextView* m_body = nullptr;
};

} // namespace velora
