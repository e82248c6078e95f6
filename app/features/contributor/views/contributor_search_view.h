#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace velora {

class ContributorProvider;
class ContributorTile;
class SearchField;

// The name search over every contributor, whatever the team: a search line and one card per
// contributor whose name holds the typed text, or "Pencarian Tidak Ditemukan".
class ContributorSearchView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHint = QStringLiteral("Cari Kontributor");
    static inline const QString kNotFoundText = QStringLiteral("Pencarian Tidak Ditemukan");

    explicit ContributorSearchView(QWidget* parent = nullptr);

    SearchField* searchField() const { return m_field; }
    QList<ContributorTile*> cards() const;
    // Whether the not-found picture and text are shown.
    bool isShowingNotFound() const { return m_notFound != nullptr; }

private:
    void attach();
    void rebuild();

    QPointer<ContributorProvider> m_provider;
    SearchField* m_field = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_notFound = nullptr;
};

} // namespace velora
