#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace velora {

// A borderless search line: an optional magnifier at its start, the text, and a close button at
// its end while it holds text. `queryChanged` follows every change the person makes, and the
// close button (which empties the field) reports "".
class SearchField : public QWidget {
    Q_OBJECT
public:
    static inline const QString kClearName = QStringLiteral("Hapus pencarian");

    SearchField(const QString& hint, bool showMagnifier, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* clearButton() const { return m_clear; }
    QString text() const;
    // Empties the field without reporting a change.
    void clear();

Q_SIGNALS:
    void queryChanged(const QString& query);

private:
    QLineEdit* m_edit = nullptr;
    QToolButton* m_clear = nullptr;
};

} // namespace velora
