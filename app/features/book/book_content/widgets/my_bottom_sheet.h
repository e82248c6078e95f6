#pragma once

#include "data/models/bibliography_model.h"

#include <QList>
#include <QWidget>

namespace velora {

class HtmlView;

// The bibliography of the open book, as a sheet 60 % of the window's height: a blue header
// with a handle and "Daftar Pustaka", then every entry justified, one under the other.
class MyBottomSheet : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Daftar Pustaka");
    static constexpr qreal kHeightShare = 0.6;

    explicit MyBottomSheet(QList<BibliographyModel> bibliographies, QWidget* parent = nullptr);

    // Opens the sheet over the page that holds `context`.
    static void show(QWidget* context, const QList<BibliographyModel>& bibliographies);

    const QList<BibliographyModel>& bibliographies() const { return m_bibliographies; }
    QList<HtmlView*> entries() const { return m_entries; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<BibliographyModel> m_bibliographies;
    QList<HtmlView*> m_entries;
};

} // namespace velora
