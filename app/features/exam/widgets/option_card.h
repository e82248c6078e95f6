#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>

class QLabel;

namespace velora {

class HtmlTextView;

// One option of the exam page: its letter ("A.") and its HTML. A selected card is light blue
// with its letter and text in blue.
class OptionCard : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QColor kSelectedBackground = QColor(0xFFE4F0FA);
    static inline const QColor kSelectedText = QColor(0xFF2196F3);

    // The accessible name is the letter and the option's visible text, which a screen reader
    // says; `text()` holds the same with each ampersand doubled, as a button's text does.
    OptionCard(int position, const QString& html, bool selected, std::function<void()> onTap,
               QWidget* parent = nullptr);

    QString letter() const;
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshColors();

    bool m_selected = false;
    QLabel* m_letter = nullptr;
    HtmlTextView* m_text = nullptr;
};

} // namespace velora
