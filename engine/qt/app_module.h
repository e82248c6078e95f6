#pragma once

#include <QByteArrayList>
#include <QString>

class QWidget;
struct VeloraAppEntryArgs;

namespace velora::engine {

// The application module: a shared library with one entry that builds the screens in the view.
class AppModule {
public:
    // Loads the library at `path` and finds `entryPoint` (empty: the module's default entry).
    // On failure `error` says why and the result is false.
    bool load(const QString& path, const QByteArray& entryPoint, QString* error);

    // Runs the entry once with the UTF-8 arguments as given; 0 when the module started.
    int run(const QString& assetsPath, const QByteArrayList& arguments, QWidget* rootView) const;

private:
    using Entry = int (*)(const VeloraAppEntryArgs*);
    Entry m_entry = nullptr;
};

} // namespace velora::engine
