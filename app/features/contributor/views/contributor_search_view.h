#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace velora {

class ContributorProvider;
class ContributorTile;
class ListLoadView;
class SearchField;

// The name search over every contributor, whatever the team: a search line and one card per
// contributor whose name holds the typed text, or "Pencarian Tidak Ditemukan" once the list has
// loaded; while it loads a spinner, after a failed load the failure with "Coba Lagi".
class ContributorSearchView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHint = QStringLiteral("Cari Kontributor");
    static inline const QString kNotFoundText = QStringLiteral("Pencarian Tidak Ditemukan");

    explicit ContributorSearchView(QWidget* parent = nullptr);

    SearchField* searchField() const { return m_field; }
    QList<ContributorTile*> cards() const;
    // Whether the not-found picture and text are shown.
    bool isShowingNotFound() const;
    ListLoadView* listView() const { return m_list; }

private:
    void attach();
    void rebuild();

    QPointer<ContributorProvider> m_provider;
    SearchField* m_field = nullptr;
    ListLoadView* m_list = nullptr;
};

} // namespace velora
