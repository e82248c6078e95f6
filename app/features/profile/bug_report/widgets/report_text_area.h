#pragma once

#include <QPlainTextEdit>

namespace velora {

// The multi-line field of the bug report: ten lines high, a grey outline that becomes a 2-wide
// outline in the primary colour while it has the focus.
class ReportTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kLines = 10;

    explicit ReportTextArea(const QString& hintText, QWidget* parent = nullptr);

Q_SIGNALS:
    // Ctrl+Enter: plain Enter starts a new line of the report.
    void submitRequested();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshFromTheme();
    bool m_refreshing = false;
};

} // namespace velora
