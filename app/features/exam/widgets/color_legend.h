#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace velora {

// The key under a question grid: one line per colour, a 15 x 15 square and its meaning.
class ColorLegend : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QColor fill;
        QString text;
        bool bordered = false; // a grey border around a light square
    };

    explicit ColorLegend(const QList<Entry>& entries, QWidget* parent = nullptr);

    QList<Entry> entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};

} // namespace velora
