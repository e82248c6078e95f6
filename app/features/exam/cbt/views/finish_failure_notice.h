#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace velora {

class ExamProvider;
class Navigator;

// Says on the window why a finish failed after the exam page that started it has gone, so a
// student who left while it ran never takes the try for submitted. Lives with the navigator
// until the finish is over.
class FinishFailureNotice : public QObject {
    Q_OBJECT
public:
    // Follows the finish under way of `provider`; the message goes to the window of `navigator`.
    static void follow(ExamProvider& provider, Navigator& navigator);

private:
    FinishFailureNotice(ExamProvider& provider, Navigator& navigator);
    void onFailed(const QString& text);
    void onChanged();
    void end();

    QPointer<ExamProvider> m_provider;
    QPointer<Navigator> m_navigator;
};

} // namespace velora
